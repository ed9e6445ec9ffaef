# The fuzz targets and the program libraries each one links. Included by the libFuzzer build
# (fuzz/CMakeLists.txt) and by the main build's seed runs, each with its own tirsa_fuzz_target.
tirsa_fuzz_target(jet_sql tirsa_data tirsa_db)
tirsa_fuzz_target(filter tirsa_listview tirsa_db)
tirsa_fuzz_target(date_time tirsa_input)
tirsa_fuzz_target(number tirsa_db)
tirsa_fuzz_target(version_file tirsa_app)
tirsa_fuzz_target(mdb tirsa_legacy tirsa_data)
tirsa_fuzz_target(picture tirsa_app)
tirsa_fuzz_target(command_line tirsa_cli)
