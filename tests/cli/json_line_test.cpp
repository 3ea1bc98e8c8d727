/*
 * The tests check jsonString, which escapes a name into a JSON string literal and sets a lossy
 * flag when it must replace bytes that are not valid UTF-8. They also check jsonLine, which writes
 * one file's JobResult and explanation as a single JSON object with a fixed key order. The
 * expected strings pin down every escape, key and value exactly.
 */
#include "json_line.h"

#include <gtest/gtest.h>

namespace rizuvor {
namespace {

struct StringCase {
    const char* name;
    std::string text;
    std::string json;
    bool lossy;
};

// This gives gtest the case's name to print, so that a failure names the case instead of dumping
// the struct's bytes.
void PrintTo(const StringCase& c, std::ostream* os)
{
    *os << c.name;
}

class JsonString : public testing::TestWithParam<StringCase> {};

TEST_P(JsonString, EscapesWhatJsonForbidsAndReplacesWhatIsNoUtf8)
{
    const StringCase& c = GetParam();
    bool lossy = false;
    EXPECT_EQ(jsonString(c.text, lossy), c.json);
    EXPECT_EQ(lossy, c.lossy);
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonString,
    testing::Values(StringCase{"Plain", "a.jpg", "\"a.jpg\"", false},
                    StringCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\"", false},
                    StringCase{"ControlCharacters", std::string("\n\t\x01\x1F\x7F", 5), "\"\\u000a\\u0009\\u0001\\u001f\\u007f\"", false},
                    StringCase{"Nul", std::string("a\0b", 3), "\"a\\u0000b\"", false},
                    StringCase{"Utf8Passes", "ёж \U0001F308", "\"ёж \U0001F308\"", false},
                    StringCase{"LineSeparators", "a\u2028b\u2029", "\"a\\u2028b\\u2029\"", false},
                    StringCase{"InvalidByte", "a\xFF" "b", "\"a\\ufffdb\"", true},
                    StringCase{"CutSequence", "a\xD1", "\"a\\ufffd\"", true},
                    StringCase{"Overlong", "\xC0\xAF", "\"\\ufffd\\ufffd\"", true},
                    StringCase{"Surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\"", true},
                    StringCase{"BeyondUnicode", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonLine, FileWithoutPieces)
{
    JobResult result;
    // Leaving lossy false beforehand means a case that expects false passes only if jsonString
    // does not set it; the valid cases show which bytes pass as they are and which get escaped.
    result.PassResult = 1;
    // A result with no pieces gives an empty pieces array. It has no read_only or path_not_utf8
    // keys, because neither flag applies.
    result.explanation = FileExplanation{FileFormat::Gif, {}, 0};
    EXPECT_EQ(jsonLine("x.gif", result, true),
              "{\"path\":\"x.gif\",\"format\":\"gif\",\"replaced\":false,\"would_replace\":false,"
              "\"bytes_removed\":0,\"pieces\":[]}");
}

TEST(JsonLine, PiecesWithTheirNamesInEnglish)
{
    JobResult result;
    result.replaced = true;
    result.readOnly = true;
    ExplainedPiece comment{{PieceKind::Segment, 0xFE, 20, 41}, {}, true};
    ExplainedPiece tail{{PieceKind::AfterPicture, 0, 900, 7}, {}, false};
    tail.details.tail = TailKind::Unknown;
    // With the third argument true, the expected line reports replaced false even though
    // result.replaced is set. Each piece's fields map in order to kind, code, offset and size, so
    // the comment becomes offset 20, size 41. bytes_removed is 41, the explanation's last field.
    // read_only goes before pieces, and path_not_utf8 comes last because the path holds the byte
    // 0xFF.
    result.explanation = FileExplanation{FileFormat::Jpeg, {comment, tail}, 41};
    EXPECT_EQ(jsonLine("bad\xFF.jpg", result, true),
              "{\"path\":\"bad\\ufffd.jpg\",\"format\":\"jpeg\",\"replaced\":false,\"would_replace\":true,"
              "\"bytes_removed\":41,\"read_only\":true,\"pieces\":["
              "{\"kind\":\"segment\",\"code\":254,\"name\":\"COM\",\"offset\":20,\"size\":41,\"removed\":true,"
              "\"detail\":null},"
              "{\"kind\":\"after_picture\",\"code\":0,\"name\":\"after the JPEG picture\",\"offset\":900,\"size\":7,"
              "\"removed\":false,\"detail\":\"unknown\"}],\"path_not_utf8\":true}");
}

}  // namespace
}  // namespace rizuvor
