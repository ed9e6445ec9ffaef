#pragma once

// The display formats the datasets give their fields, and the input mask of time-of-day fields.
namespace tirsa::data::DisplayFormats {

inline constexpr const char* money = "#,###0.00";
inline constexpr const char* wholeNumber = "#,###";
inline constexpr const char* date = "dd.mm.yyyy";
inline constexpr const char* time = "hh:nn";
inline constexpr const char* timeMask = "!99:99;1;_"; // two digits, a colon, two digits

} // namespace tirsa::data::DisplayFormats
