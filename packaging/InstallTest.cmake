# ctest's install test: cmake --install into a fresh folder, then look at what arrived.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

set(expected
    ${BINDIR}/tirsa
    ${LIBDIR}/tirsa/libtirsa_sqlite.so
    ${DATADIR}/applications/${APP_ID}.desktop
    ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
    ${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg
    ${DOCDIR}/copyright
    ${DOCDIR}/changelog.gz
    ${MANDIR}/man1/tirsa.1.gz
    ${MANDIR}/tr/man1/tirsa.1.gz)
foreach(module IN LISTS MODULES)
  list(APPEND expected ${LIBDIR}/tirsa/lib${module}.so)
endforeach()
foreach(size IN LISTS ICON_SIZES)
  list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Each PNG is a PNG of its size (the width and height of the IHDR chunk).
foreach(size IN LISTS ICON_SIZES)
  file(READ ${PREFIX}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 magic)
  string(SUBSTRING "${head}" 32 16 dims)
  math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" want "${want}")
  string(TOLOWER "${want}" want)
  string(LENGTH "${want}" n)
  while(n LESS 8)
    string(PREPEND want "0")
    string(LENGTH "${want}" n)
  endwhile()
  if(NOT magic STREQUAL "89504e470d0a1a0a" OR NOT dims STREQUAL "${want}${want}")
    message(FATAL_ERROR "${size}x${size} icon is not a ${size}x${size} PNG (${head})")
  endif()
endforeach()

# The desktop entry speaks Turkish and files the program under Office.
file(READ ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop entry)
foreach(line "Name=Tirsa" "Comment=Personel dosyaları, SGK ve İŞKUR formları, şirket araçları" "Categories=Office;" "Exec=tirsa"
             "Icon=${APP_ID}")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()

# The installed program runs and answers.
execute_process(COMMAND ${PREFIX}/${BINDIR}/tirsa --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Kullanım")
  message(FATAL_ERROR "installed tirsa --help: ${rc} ${out} ${err}")
endif()

# The validators scripts/install-deps.sh installs.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate and appstreamcli are needed (scripts/install-deps.sh installs them)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --explain ${PREFIX}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}${err}")
endif()
message(STATUS "installed and valid: ${PREFIX}")
