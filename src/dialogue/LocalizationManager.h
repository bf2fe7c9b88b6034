// Translation files: where a dialogue's translation lives, how its bytes decode, and the two
// readers (tab-separated ".csv" in UTF-16, gettext-style ".po" in UTF-8) that turn a file's text
// into node texts.
//
// The readers are split in two steps so that the language switch can read and parse files on
// worker threads: `Read` only looks at the dialogue (nodes by GUID, their number of texts) and
// gives the texts it found as `LocaleTexts`; the loader then installs them, on the main thread, as
// the current language's block of the dialogue's text shelf. `ParseLocaleIntoDialogue` does both
// at once on a dialogue that is being built.
//
// Sections: names and decoding | the found texts | CSV | PO | both formats.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/LoquentTypes.h"
#include "engine/Files.h"

namespace KX::Loquent {

class Dialogue;

// The texts one translation file gives a dialogue: (node index, text index, text). A later entry
// for the same position wins, as a later row of the file would.
class LocaleTexts {
  public:
    struct Entry {
        std::uint32_t node = 0;
        std::uint32_t text = 0;
        std::uint32_t offset = 0; // into the text block
        std::uint32_t size = 0;
    };

    void Set(std::size_t node, std::size_t text, std::string_view value);
    void Clear();
    std::span<const Entry> entries() const { return entries_; }
    std::string_view View(const Entry& e) const { return std::string_view(block_).substr(e.offset, e.size); }
    std::size_t bytes() const { return block_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    std::vector<Entry> entries_;
    std::string block_;
};

class LocalizationManager {
  public:
    static constexpr char CSVDelimiter = '\t';
    static constexpr std::string_view CSVSplitDelimiter = "\t";
    static constexpr std::string_view CSVSplitNewline = "\r\n";
    static constexpr std::string_view CSVNewline = "\n";
    static constexpr std::string_view PONewline = "\n";
    static constexpr std::string_view CSVHeader_Id = "NODE ID";
    static constexpr std::string_view CSVHeader_Text = "TEXT ";

    // ---- names and decoding
    // "csv" or "po"; "pot" for the project's own language (the template the authoring tool
    // writes, never read here). None, with an error, for a value outside the enumeration.
    static std::optional<std::string> GetLocaleFileExtension(LocalizationFormat format,
                                                             bool isDefaultLanguage);
    // "<title> - <guid>.<extension>"; none for a format outside the enumeration.
    static std::optional<std::string>
    GetLocaleDialogueFilename(LocalizationFormat format, const Dialogue& dialogue, bool isDefaultLanguage);
    // The file's text as UTF-8, ready for a reader: a byte-order mark picks the encoding, a
    // stray U+FEFF at the start goes too, and the text is trimmed. Without a mark a .po is UTF-8
    // and a .csv UTF-16 little-endian, unless it holds no zero byte at all (no UTF-16 text of
    // a row can avoid one: the GUIDs and tabs are ASCII), which is a UTF-8 export.
    static std::string DecodeLocaleFile(Engine::Files::ByteView bytes, LocalizationFormat format);

    // ---- both formats
    // Reads the text with the format's reader and installs what it found. A format outside the
    // enumeration gives the error "Locale format not found ({0})" and changes nothing.
    static void ParseLocaleFileStringIntoDialogue(LocalizationFormat format, Dialogue& dialogue,
                                                  std::string_view text);
    // The reading half; false (with the same error) for an unknown format.
    static bool Read(LocalizationFormat format, const Dialogue& dialogue, std::string_view text,
                     LocaleTexts& out);

    // ---- CSV: rows end with CR LF, cells are split at tabs, an optional "NODE ID" header row
    // says where the text columns begin.
    class CSV {
      public:
        static void ParseLocaleIntoDialogue(Dialogue& dialogue, std::string_view text);
        static void Read(const Dialogue& dialogue, std::string_view text, LocaleTexts& out);
        // One cell as the authoring tool writes it: a quoted cell loses its quotes and has its
        // doubled quotes halved (a CR LF it holds becomes a line feed, the game's line break);
        // a leading "\+" is a plus.
        static std::string ParseCSVString(std::string_view cell);
    };

    // ---- PO: "#: <GUID>" opens a node's entry, its msgstr lines give the node's texts in order.
    class PO {
      public:
        static void ParseLocaleIntoDialogue(Dialogue& dialogue, std::string_view text);
        static void Read(const Dialogue& dialogue, std::string_view text, LocaleTexts& out);
        // The escapes of a PO string: "\\" a backslash, "\"" a double quote, "\n" a line break.
        static std::string FormatPOStringFromFile(std::string_view text);
    };
};

} // namespace KX::Loquent
