// The mail link of a report: "mailto:<address>?subject=<subject>&body=<report>", the subject and
// the report escaped byte by byte so that nothing in a log line can add a recipient or a field.
#pragma once

#include <string>
#include <string_view>

namespace DebugConsole {

// UTF-8 bytes: letters, digits and "-_.()*~" as they are; a space as "%20" and a line break as
// "%0D%0A" (what mail clients read as a space and a new line); every other byte as "%" and two
// lower-case hex digits.
std::string EscapeURL(std::string_view text);
// The report is cut to `maxReport` bytes (at a character boundary) with a note saying so.
std::string MailLink(std::string_view address, std::string_view subject, std::string_view report,
                     std::size_t maxReport);

} // namespace DebugConsole
