/*
 * Builds a mailto link from an address, a subject and a report, percent-encoding the last two. The
 * report is shortened before it is encoded, so the cut never splits an escape.
 */
#include "debug_console/MailLink.h"

#include <cctype>

namespace DebugConsole {

std::string EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kPlain = "-_.()*~";
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // isalnum depends on the locale, so bytes from 0x80 up are kept out and each byte of a
        // UTF-8 character is escaped: "é" becomes "%c3%a9".
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else if (kPlain.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";
        } else if (c == '\n') {
            out += "%0D%0A";
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // "\r\n" is one line break, not two
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string MailLink(std::string_view address, std::string_view subject, std::string_view report,
                     std::size_t maxReport) {
    std::string body(report);
    if (body.size() > maxReport) {
        std::size_t cut = maxReport;
        // Steps back off UTF-8 continuation bytes: with "é" at bytes 4 and 5 and a limit of 5, the
        // cut moves to 4 and the character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80)
            --cut;
        body.resize(cut);
        // The note comes on top of maxReport.
        body += "\n[report truncated]";
    }
    return "mailto:" + std::string(address) + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}

} // namespace DebugConsole
