// Translation files: the CSV and PO readers from a file's text to node texts, the decoding of a
// file's bytes, and the names of the files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogueFixture.h"
#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/ProjectReader.h"

using namespace KX::Loquent;

namespace {

using Texts = std::vector<std::string>;

// Three nodes: "n1" with two texts, "n2" with one text and locMode 0, "n3" with one text.
std::unique_ptr<Dialogue> SmallDialogue() {
    // The guid, the number of texts and locMode are what the readers' results depend on. Only "n2"
    // carries "locMode":0; "n1" and "n3" leave it out and are still translated by the CSV cases,
    // so a missing locMode does not act like 0.
    const std::string json =
        R"({"guid":"d1","title":"Small","entryNode":{"type":1,"guid":"e","nodeConnectionsGuids":["n1"]},
      "nodes":[
        {"type":3,"guid":"n1","texts":["One","Two"],"nodeConnectionsGuids":["",""]},
        {"type":2,"guid":"n2","texts":["Alpha"],"locMode":0},
        {"type":2,"guid":"n3","texts":["Keep"]}]})";
    ProjectFiles::FileBuffer buffer;
    buffer.Assign(json);
    DialogueDraft draft;
    ProjectReader::Problems problems;
    // This check does not stop the helper: after a failed read the test goes on with whatever the
    // draft holds, and the reader's own error text is printed with the failure.
    EXPECT_TRUE(ProjectReader::ReadDialogue(buffer, "small", draft, problems)) << problems.error;
    auto d = std::make_unique<Dialogue>();
    // The draft is moved into the dialogue, so it must not be used after this line.
    d->CopyValuesFromDraft(std::move(draft));
    return d;
}

// Copies the views into strings of their own, so that a result can be compared with plain literals
// and does not hang on the dialogue's storage. The guid must name a node of the dialogue, since
// the lookup's result is used unchecked.
Texts TextsOf(const Dialogue& d, std::string_view guid) {
    Texts out;
    for (std::string_view t : d.GetNodeByGuid(guid)->texts())
        out.emplace_back(t);
    return out;
}

// One input and the texts expected afterwards. The defaults are the texts of SmallDialogue, so a
// case that leaves out a node claims that the node is unchanged. Cases are filled by position: to
// expect "Tre" in n3, a case must also spell out n1 and n2, even when they keep {"One", "Two"} and
// {"Alpha"}.
struct ReaderCase {
    const char* name;
    std::string text;
    Texts n1 = {"One", "Two"};
    Texts n2 = {"Alpha"};
    Texts n3 = {"Keep"};
};

// GoogleTest finds this by its name and the namespace of ReaderCase, and prints a case by its name
// instead of dumping the bytes of the object.
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderTest : public Testing::DialogueTest {
  protected:
    // Builds a new dialogue for each case, so no translation carries over from another. All three
    // nodes are compared, also those the input never mentions, which catches a text that lands in
    // the wrong node.
    void Check(const ReaderCase& c, LocalizationFormat format) {
        auto d = SmallDialogue();
        LocalizationManager::ParseLocaleFileStringIntoDialogue(format, *d, c.text);
        EXPECT_EQ(TextsOf(*d, "n1"), c.n1);
        EXPECT_EQ(TextsOf(*d, "n2"), c.n2);
        EXPECT_EQ(TextsOf(*d, "n3"), c.n3);
        EXPECT_FALSE(LoggedError("")) << "a reader reports nothing for bad rows";
    }
};

// ---- CSV

class CsvReaderTest : public ReaderTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(CsvReaderTest, GivesTheNodeTexts) {
    Check(GetParam(), LocalizationFormat::CSV);
}

// Rows end at CR LF and cells at a tab; a lone CR or LF belongs to the text. In
// HeaderWithExtraColumn "TEXT 1" is the third column, so "VIDO" is skipped, "Uno" becomes text 0
// and "Due" text 1. In HeaderLaterIsAnUnknownRow a data row comes first, so the later header
// counts as a row for an unknown node and n1 reads from its second column: "a", "b". An empty cell
// still uses up its position, which is why "Due" stays the second text after a blank first one.
// The lambda at the end turns the names into test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderTest,
    ::testing::Values(
        // The header's first "TEXT " column is where texts start; the columns between are skipped.
        ReaderCase{"HeaderWithExtraColumn",
                   "NODE ID\tACTOR\tTEXT 1\tTEXT 2\r\nn1\tVIDO\tUno\tDue\r\n",
                   {"Uno", "Due"}},
        // Without the header the texts start at the second column, so an extra column is read as a text.
        ReaderCase{"NoHeader", "n1\tVIDO\tUno\r\n", {"VIDO", "Uno"}},
        ReaderCase{"HeaderWithoutTextColumn", "NODE ID\tACTOR\r\nn1\tUno\tDue\r\n"},
        ReaderCase{"HeaderWordsNeedTheirSpace", "NODE ID\tTEXT\tTEXT 1\r\nn1\tx\tUno\r\n", {"Uno", "Two"}},
        ReaderCase{"HeaderLaterIsAnUnknownRow",
                   "n3\tTre\r\nNODE ID\tX\tTEXT 1\r\nn1\ta\tb\r\n",
                   {"a", "b"},
                   {"Alpha"},
                   {"Tre"}},
        ReaderCase{
            "QuotedWithDoubledQuotes", "n1\t\"Di nuovo \"\"ciao\"\"\"\r\n", {"Di nuovo \"ciao\"", "Two"}},
        ReaderCase{"QuotedKeepsItsBlanks", "n1\t\"  Uno  \"\r\n", {"  Uno  ", "Two"}},
        ReaderCase{"EscapedPlus", "n1\t\\+1 coraggio\t\"\\+2\"\r\n", {"+1 coraggio", "+2"}},
        ReaderCase{"EmptyAndBlankCellsKeepTheirText", "n1\t\tDue\r\nn3\t   \r\n", {"One", "Due"}},
        ReaderCase{"CellsAreTrimmed", "  n1 \t  Uno  \r\n", {"Uno", "Two"}},
        ReaderCase{"LocModeZeroIsLeftAlone", "n2\tAlfa\r\nn3\tTre\r\n", {"One", "Two"}, {"Alpha"}, {"Tre"}},
        ReaderCase{
            "CellsBeyondTheTextsAreIgnored", "n1\ta\tb\tc\td\r\nn3\tx\ty\r\n", {"a", "b"}, {"Alpha"}, {"x"}},
        ReaderCase{"LineFeedStaysInsideAText", "n1\triga uno\nriga due\r\n", {"riga uno\nriga due", "Two"}},
        // A quoted text may hold a CR LF; it becomes the game's line feed and does not end the row.
        ReaderCase{"CrLfInsideAQuotedText",
                   "n1\t\"riga uno\r\nriga due\"\tDue\r\nn3\tTre\r\n",
                   {"riga uno\nriga due", "Due"},
                   {"Alpha"},
                   {"Tre"}},
        ReaderCase{"CrLfQuotedLastCellOfTheFile", "n3\t\"a\r\nb\"", {"One", "Two"}, {"Alpha"}, {"a\nb"}},
        // An unclosed quote does not swallow the next row.
        ReaderCase{"UnclosedQuoteEndsAtTheRow",
                   "n1\t\"aperto\r\nn3\tTre\r\n",
                   {"\"aperto", "Two"},
                   {"Alpha"},
                   {"Tre"}},
        ReaderCase{"TextThatOnlyStartsWithAQuote", "n1\t\"Ciao\" disse\r\n", {"\"Ciao\" disse", "Two"}},
        ReaderCase{"LoneQuoteCell", "n1\t\"\r\n", {"\"", "Two"}},
        ReaderCase{"UnknownShortAndBlankRows",
                   "zzz\tX\r\nn1\r\n\tY\r\n   \t Z\r\nn3\tTre",
                   {"One", "Two"},
                   {"Alpha"},
                   {"Tre"}},
        ReaderCase{"EmptyRowsAreDropped",
                   "\r\n\r\nNODE ID\tACTOR\tTEXT 1\r\n\r\nn3\t\tTre\r\n\r\n",
                   {"One", "Two"},
                   {"Alpha"},
                   {"Tre"}},
        ReaderCase{"LaterRowWins", "n1\tA\r\nn1\tB\r\n", {"B", "Two"}},
        ReaderCase{"LoneCarriageReturnIsText", "n1\ta\rb\r\n", {"a\rb", "Two"}}, ReaderCase{"Empty", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// The order of the steps matters here. The enclosing quotes go first, then doubled quotes are
// halved: four quotes lose the outer two and the remaining pair becomes one. The backslash before
// a plus is dropped also inside quotes, while a backslash before any other character stays. A
// quote without its partner, at the start or at the end, is plain text.
TEST(CsvCell, Unquoting) {
    struct {
        std::string cell, text;
    } cases[] = {
        {"", ""},           {"\"", "\""},           {"\"\"", ""},   {"\"a\"", "a"},   {"\"a\"\"b\"", "a\"b"},
        {"\"\"\"\"", "\""}, {"\\+x", "+x"},         {"\\x", "\\x"}, {"\"\\+\"", "+"}, {"\"a", "\"a"},
        {"a\"", "a\""},     {"\"a\r\nb\"", "a\nb"},
    };
    // The raw cell is printed on a failure, since the cases have no names.
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationManager::CSV::ParseCSVString(c.cell), c.text) << c.cell;
}

// ---- PO

class PoReaderTest : public ReaderTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(PoReaderTest, GivesTheNodeTexts) {
    Check(GetParam(), LocalizationFormat::PO);
}

// The msgstr lines after a "#:" line fill the node's texts in order, and msgid is not needed for
// the match. An empty msgstr still takes its place, so in EmptyMsgstrKeepsTheText "Due" goes to
// text 1, not text 0. A msgstr without a quote takes no place: in MsgstrWithoutQuote "X" is
// dropped and "Uno" becomes text 0. A continuation belongs to the msgstr just before it, even when
// that one is beyond the node's texts: "C" goes with the ignored "B" and is not appended to "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, PoReaderTest,
    ::testing::Values(
        ReaderCase{
            "Entry", "#: n1\nmsgid \"One\"\nmsgstr \"Uno\"\nmsgid \"Two\"\nmsgstr \"Due\"\n", {"Uno", "Due"}},
        ReaderCase{"HeaderEntryBeforeTheFirstNode",
                   "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n#: n3\nmsgstr "
                   "\"Tre\"\n",
                   {"One", "Two"},
                   {"Alpha"},
                   {"Tre"}},
        ReaderCase{"ContinuationLinesAreJoined",
                   "#: n1\nmsgstr \"\"\n\"prima \"\n\"seconda\"\n",
                   {"prima seconda", "Two"}},
        // The PO reader replaces texts whatever the node's locMode.
        ReaderCase{"LocModeZeroIsTranslated", "#: n2\nmsgstr \"Alfa\"\n", {"One", "Two"}, {"Alfa"}},
        ReaderCase{"MsgstrBeyondTheTextsAndItsContinuation",
                   "#: n2\nmsgstr \"A\"\nmsgstr \"B\"\n\"C\"\n",
                   {"One", "Two"},
                   {"A"}},
        ReaderCase{"Escapes",
                   "#: n1\nmsgstr \"a \\\"b\\\" c\\nd\"\nmsgstr \"tab\\tstays\"\n",
                   {"a \"b\" c\nd", "tab\\tstays"}},
        // An escaped backslash before "n" is a backslash and an n, not a line break.
        ReaderCase{"EscapedBackslashBeforeN", "#: n1\nmsgstr \"C:\\\\new \\\\\\n\"\n", {"C:\\new \\", "Two"}},
        // An empty msgstr is "not translated yet": the text keeps the dialogue's own.
        ReaderCase{"EmptyMsgstrKeepsTheText", "#: n1\nmsgstr \"\"\nmsgstr \"Due\"\n", {"One", "Due"}},
        ReaderCase{"BlankMsgstrKeepsTheText", "#: n1\nmsgstr \"   \"\n\"\"\n", {"One", "Two"}},
        ReaderCase{"TextsAreTrimmed", "#: n1\nmsgstr \"  Uno  \"\n", {"Uno", "Two"}},
        ReaderCase{"CrLfLines", "#: n1\r\nmsgstr \"Uno\"\r\n\"!\"\r\nmsgstr \"Due\"\r\n", {"Uno!", "Due"}},
        ReaderCase{
            "ContinuationOnlyRightAfterAMsgstr", "#: n1\nmsgstr \"Uno\"\n# note\n\"dopo\"\n", {"Uno", "Two"}},
        ReaderCase{"UnknownNodeIsSkipped",
                   "#: zzz\nmsgstr \"X\"\n#: n3\nmsgstr \"Tre\"\n",
                   {"One", "Two"},
                   {"Alpha"},
                   {"Tre"}},
        ReaderCase{"GuidWithoutBlankOrWithMoreReferences",
                   "#:n1\nmsgstr \"Uno\"\n#: n3 other.txt:12\nmsgstr \"Tre\"\n",
                   {"Uno", "Two"},
                   {"Alpha"},
                   {"Tre"}},
        // Malformed lines: a bare "#:", a cut-off msgstr, a lone quote, text after the last quote.
        ReaderCase{"BareEntryLineNamesNothing", "#: n1\nmsgstr \"Uno\"\n#:\nmsgstr \"X\"\n", {"Uno", "Two"}},
        ReaderCase{"CutOffMsgstr", "#: n1\nmsgstr \"\nmsgstr \"Due", {"One", "Two"}},
        ReaderCase{"LoneQuoteContinuation", "#: n1\nmsgstr \"Uno\"\n\"\n\"!\"\n", {"Uno!", "Two"}},
        ReaderCase{"MsgstrWithoutQuote", "#: n1\nmsgstr\n\"X\"\nmsgstr \"Uno\"\n", {"Uno", "Two"}},
        ReaderCase{"TrailingTextAfterTheQuote", "#: n1\nmsgstr \"Uno\"  # c\n", {"Uno", "Two"}},
        ReaderCase{"NoFinalLineFeed", "#: n3\nmsgstr \"Tre\"", {"One", "Two"}, {"Alpha"}, {"Tre"}},
        ReaderCase{"Empty", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Two separate replacements would fail on an escaped backslash followed by n. Taking backslash-n
// first finds one in the middle and makes a line break; taking the double backslash first creates
// a new backslash-n for the second step. Reading from the left uses up each pair once. A backslash
// at the end of the text, or before a character that has no escape such as q, is kept.
TEST(PoString, UnescapesInOnePassFromTheLeft) {
    struct {
        std::string in, out;
    } cases[] = {
        {"", ""},      {"\\\\", "\\"},     {"\\\"", "\""},
        {"\\n", "\n"}, {"\\\\n", "\\n"},   {"\\\\\\n", "\\\n"},
        {"\\", "\\"},  {"a\\qb", "a\\qb"}, {"\\\"\\\\\"", "\"\\\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationManager::PO::FormatPOStringFromFile(c.in), c.out) << c.in;
}

// ---- both formats

TEST_F(ReaderTest, AnUnknownFormatChangesNothing) {
    auto d = SmallDialogue();
    // The row would be valid CSV for n1, so unchanged texts show that an unknown format does not
    // fall back to the CSV reader.
    LocalizationManager::ParseLocaleFileStringIntoDialogue(static_cast<LocalizationFormat>(7), *d,
                                                           "n1\tUno\r\n");
    EXPECT_EQ(TextsOf(*d, "n1"), (Texts{"One", "Two"}));
    EXPECT_TRUE(LoggedError("Locale format not found (7)"));
    EXPECT_FALSE(LocalizationManager::GetLocaleFileExtension(static_cast<LocalizationFormat>(7), false));
    // One message comes from the parse call and one from the extension call; both report the same
    // text.
    EXPECT_EQ(CountLogged("Locale format not found (7)"), 2);
}

TEST_F(ReaderTest, FileNamesAndExtensions) {
    auto d = SmallDialogue();
    EXPECT_EQ(LocalizationManager::GetLocaleFileExtension(LocalizationFormat::CSV, false), "csv");
    EXPECT_EQ(LocalizationManager::GetLocaleFileExtension(LocalizationFormat::CSV, true), "csv");
    EXPECT_EQ(LocalizationManager::GetLocaleFileExtension(LocalizationFormat::PO, false), "po");
    // The flag changes the extension for PO only: gettext keeps its templates in "pot" files,
    // while CSV uses one extension for both.
    EXPECT_EQ(LocalizationManager::GetLocaleFileExtension(LocalizationFormat::PO, true), "pot");
    // The name is built from the dialogue's title and guid, here "Small" and "d1", and not from
    // the name "small" that was given to the reader.
    EXPECT_EQ(LocalizationManager::GetLocaleDialogueFilename(LocalizationFormat::CSV, *d, false),
              "Small - d1.csv");
}

TEST_F(ReaderTest, ANewTranslationReplacesTheLastOneWhole) {
    auto d = SmallDialogue();
    // Kept across the second translation to compare addresses below.
    const DialogueNode* n1 = d->GetNodeByGuid("n1");
    LocalizationManager::CSV::ParseLocaleIntoDialogue(*d, "n1\tUno\tDue\r\nn3\tTre\r\n");
    EXPECT_TRUE(d->hasTranslatedTexts());
    // A second language that translates less: the rest is the file's again, not the first one's.
    LocalizationManager::PO::ParseLocaleIntoDialogue(*d, "#: n1\nmsgstr \"\"\nmsgstr \"Deux\"\n");
    // The node is still the same object, so a pointer to a node stays usable when the language
    // changes.
    EXPECT_EQ(d->GetNodeByGuid("n1"), n1);
    EXPECT_EQ(TextsOf(*d, "n1"), (Texts{"One", "Deux"}));
    EXPECT_EQ(TextsOf(*d, "n3"), (Texts{"Keep"}));
    // An empty set of translations takes the dialogue back to the texts it was loaded with.
    d->SetTranslatedTexts({});
    EXPECT_FALSE(d->hasTranslatedTexts());
    EXPECT_EQ(TextsOf(*d, "n1"), (Texts{"One", "Two"}));
}

// ---- decoding

std::vector<std::uint8_t> Bytes(std::string_view s) {
    // The two iterators select the vector's range constructor. Each char is converted to an
    // unsigned byte, so values above 0x7F, such as those of a UTF-8 mark, keep their bit pattern.
    return {s.begin(), s.end()};
}
// Writes the code units byte by byte, so the result does not depend on the byte order of the
// machine running the test.
std::vector<std::uint8_t> Utf16Bytes(std::u16string s, bool bigEndian, bool bom) {
    // The mark is added as a code unit before the split, so it follows the chosen order by itself:
    // FF FE for little endian, FE FF for big endian. The string is taken by value because it is
    // changed here.
    if (bom) s.insert(s.begin(), u'\uFEFF');
    std::vector<std::uint8_t> out;
    for (char16_t u : s) {
        // For example U+00E8 splits into hi 00 and lo E8, written as E8 00 in little endian.
        const auto hi = static_cast<std::uint8_t>(u >> 8), lo = static_cast<std::uint8_t>(u & 0xFF);
        if (bigEndian)
            out.insert(out.end(), {hi, lo});
        else
            out.insert(out.end(), {lo, hi});
    }
    return out;
}

TEST(LocaleDecoding, ByteOrderMarksAndTheFormatsDefaults) {
    const std::string row = "NODE ID\tTEXT 1\r\nn1\tCaffè\r\n";
    const std::u16string row16 = u"NODE ID\tTEXT 1\r\nn1\tCaff\u00E8\r\n";
    // The final CR LF is missing on purpose: decoding trims blanks and line ends at both ends of
    // the text but leaves the CR LF between the rows. The case "po UTF-8" adds blanks in front and
    // line feeds behind and must give the same text.
    const std::string want = "NODE ID\tTEXT 1\r\nn1\tCaffè";
    // A mark decides the encoding whatever the format, as the PO case in UTF-16LE shows. Without a
    // mark, CSV must be recognised both as UTF-16LE and as UTF-8. In "csv mark written twice" the
    // helper puts a second mark before the one already in the string; if one were left, the first
    // cell would no longer read "NODE ID" and the header would be missed.
    struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        LocalizationFormat format;
    } cases[] = {
        {"csv UTF-16LE with mark", Utf16Bytes(row16, false, true), LocalizationFormat::CSV},
        {"csv UTF-16BE with mark", Utf16Bytes(row16, true, true), LocalizationFormat::CSV},
        {"csv UTF-16LE without mark", Utf16Bytes(row16, false, false), LocalizationFormat::CSV},
        {"csv UTF-8 with mark", Bytes("\xEF\xBB\xBF" + row), LocalizationFormat::CSV},
        {"csv UTF-8 without mark", Bytes(row), LocalizationFormat::CSV},
        {"csv mark written twice", Utf16Bytes(u"\uFEFF" + row16, false, true), LocalizationFormat::CSV},
        {"po UTF-8 with mark", Bytes("\xEF\xBB\xBF" + row), LocalizationFormat::PO},
        {"po UTF-8", Bytes("  \r\n" + row + "\n\n"), LocalizationFormat::PO},
        {"po UTF-16LE with mark", Utf16Bytes(row16, false, true), LocalizationFormat::PO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationManager::DecodeLocaleFile(c.bytes, c.format), want) << c.name;
}

} // namespace
