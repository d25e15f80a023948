/*
 * Drives the XML parser through a file manager rooted in a temporary folder. Parse writes a text
 * in a chosen encoding, and ParseFile reads it back either with a fresh nameless node passed in or
 * with none. ParseFile catches any FileError and turns the resulting tree into one comparable line
 * with Dump. The tests pin down the error code and line of each syntax fault, the limits on
 * nesting and on the number of elements and attributes, how markup and text become nodes, that the
 * three encodings agree, and what happens to the caller's node on failure.
 */
#include "tools/XMLParser.h"
#include "content/formats/ResourceListWriter.h"
#include "content/seeds/FuzzSeeds.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"
#include "tools/XMLNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace GameTools
{
namespace
{

using corvellan::content::ResourceElement;
using corvellan::content::ResourceListEncoding;
using corvellan::content::ResourceListWriter;
using corvellan::test::TempFolder;

// The tree in one line: name[attr=value,...]{value}(children).
std::string Dump(XMLNode& node)
{
    // Each attribute is followed by ";" and each child by a space, so "<a x="1"/><b/>" under a
    // passed node dumps as "(a[x=1;] b )".
    std::string out = node.GetName();
    if (!node.GetAttributes().empty())
    {
        out += "[";
        for (const auto& attribute : node.GetAttributes())
            out += attribute->name + "=" + attribute->value.GetText() + ";";
        out += "]";
    }
    // The name, attributes and value each drop out when empty; the passed-in node has no name,
    // which is why such dumps start with "(" or "{".
    if (!node.GetValue().GetText().empty())
        out += "{" + node.GetValue().GetText() + "}";
    if (!node.GetChildren().empty())
    {
        out += "(";
        for (XMLNode* child : node.GetChildren())
            out += Dump(*child) + " ";
        out += ")";
    }
    return out;
}

struct Outcome
{
    std::string tree;  // the dump, when parsed
    std::string error; // the FileError text, when not
    // Also true whenever no node was passed, because root then starts null; only with passRoot
    // does it show that the parser emptied the caller's pointer.
    bool rootNulled = false;
};

class XMLParserTest : public ::testing::Test
{
protected:
    // Parses text (UTF-8) written in the encoding; with passRoot the parser
    // gets a fresh nameless node, as the data keeper gives it.
    Outcome Parse(const std::string& text, bool passRoot, ResourceListEncoding encoding = ResourceListEncoding::Utf8)
    {
        EXPECT_TRUE(ResourceListWriter::WriteTextTo(folder.Join("list.xml"), text, encoding));
        return ParseFile("list.xml", passRoot);
    }

    Outcome ParseFile(const std::string& name, bool passRoot)
    {
        // The parser takes root in a way that lets it change the pointer: with none passed it
        // stores the parsed top element there, and on an error it deletes the tree and sets root
        // to null.
        XMLNode* root = passRoot ? new XMLNode() : nullptr;
        XMLParser parser(&files);
        Outcome outcome;
        try
        {
            parser.ParseFile(root, name);
        }
        catch (const OrvaneEngine::FileError& error)
        {
            outcome.error = error.GetText();
            outcome.rootNulled = root == nullptr;
        }
        // Root is null after an error, so the tree stays empty and the delete below does nothing.
        if (root)
            outcome.tree = Dump(*root);
        delete root;
        return outcome;
    }

    // Opening tags only, never closed: Nested(257) is one level past the 256 that the nesting test
    // accepts.
    static std::string Nested(int levels)
    {
        std::string text;
        for (int level = 0; level < levels; ++level)
            text += "<n>";
        return text;
    }

    // Declared in this order because members are built in declaration order: files needs the log
    // and the folder's path.
    TempFolder folder;
    OrvaneEngine::MessageManager log{"test", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, folder.Path(), ""};
};

TEST_F(XMLParserTest, EachSyntaxErrorReportsItsCodeAndLineAndDeletesTheTree)
{
    const struct
    {
        std::string text;
        int line;
        int code;
        // The code with a node passed in; -1 when the text then parses.
        int passedCode;
    } cases[] = {
        {"</a>", 1, 0, 2},
        {"<>", 1, 1, 1},
        {"<a></b>", 1, 2, 2},
        {"<a>\r\n\r\n</b>", 3, 2, 2},
        {"<a ='1'/>", 1, 4, 4},
        {"<a / b=\"1\">", 1, 5, 5},
        {"<a b/>", 1, 6, 6},
        {"<a\r\nb/>", 2, 6, 6},
        {"<a b=\"1\" b='2'/>", 1, 7, 7},
        {"<a b=1/>", 1, 8, 8},
        {"<a b>", 1, 10, 10},
        {"<a b=>", 1, 11, 11},
        {"<a/>\r\n<b/>", 2, 12, -1},
        {"x<a/>", 1, 13, -1},
        {"<a", 1, 14, 14},
        {"<a><?pi", 1, 14, 14},
        {"", 1, 15, -1},
        {Nested(257), 1, 16, 16},
    };
    for (const auto& c : cases)
    {
        // Each text is parsed twice, once without a node and once with one; without a node, every
        // row fails.
        const std::string expected =
            "XML format error at line " + std::to_string(c.line) + ": code " + std::to_string(c.code);
        const Outcome alone = Parse(c.text, false);
        EXPECT_EQ(alone.error, expected) << c.text;
        EXPECT_EQ(alone.tree, "") << c.text;

        // A node passed in takes several top-level elements and text, and
        // is deleted with the rest on an error.
        const Outcome passed = Parse(c.text, true);
        // The rows marked -1 are two top-level elements, text before an element and the empty
        // text, all accepted when a node is passed; "</a>", by contrast, gives code 0 alone but
        // code 2 with a node.
        if (c.passedCode < 0)
        {
            EXPECT_EQ(passed.error, "") << c.text;
            continue;
        }
        EXPECT_EQ(passed.error,
                  "XML format error at line " + std::to_string(c.line) + ": code " + std::to_string(c.passedCode))
            << c.text;
        EXPECT_TRUE(passed.rootNulled) << c.text;
    }
    // A file of zero bytes, written directly rather than through the list writer, gets the same
    // code 15 as the empty text.
    EXPECT_TRUE(corvellan::test::WriteFileBytes(folder.Join("empty.xml"), ""));
    EXPECT_EQ(ParseFile("empty.xml", false).error, "XML format error at line 1: code 15");
}

TEST_F(XMLParserTest, NestingStopsAtItsLimitWhateverTheDepthOfTheDocument)
{
    EXPECT_EQ(Parse(Nested(256), false).error, "");
    EXPECT_EQ(Parse(Nested(256), true).error, "");
    // The 256 levels need not be closed; one more element inside the deepest one, even a
    // self-closed one, reaches level 257.
    EXPECT_EQ(Parse(Nested(256) + "<n/>", false).error, "XML format error at line 1: code 16");
    const Outcome hostile = Parse(Nested(1000000), true);
    EXPECT_EQ(hostile.error, "XML format error at line 1: code 16");
    EXPECT_TRUE(hostile.rootNulled);
}

// Elements and attributes count alike towards the most a document makes,
// and the last one allowed is still read; the node passed in is the caller's
// and does not count. The trees are too big to dump: only the outcome is
// compared.
TEST_F(XMLParserTest, ElementsAndAttributesStopAtTheirLimit)
{
    const std::uint32_t most = XMLParser::MostNodes;
    // <list>, one <a/> a line, then the last element: `elements` in all.
    const auto lines = [](std::uint32_t elements, const std::string& last) {
        std::string text = "<list>";
        for (std::uint32_t k = 2; k < elements; ++k)
            text += "<a/>\r\n";
        return text + last + "</list>";
    };
    // The first row has exactly MostNodes elements and passes, because the passed node does not
    // count. The second row has MostNodes - 1 elements plus two attributes, one too many, and
    // fails on the last element's line: MostNodes - 2, after MostNodes - 3 line breaks.
    const struct
    {
        std::string text;
        bool passRoot;
        std::string error;
    } cases[] = {
        {lines(most, "<a/>"), true, ""},
        {lines(most - 1, "<a b=\"1\" c='2'/>"), false,
         "XML format error at line " + std::to_string(most - 2) +
             ": code 17: the document has too many elements and attributes (the most is 524288)"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(corvellan::test::WriteFileBytes(folder.Join("big.xml"), c.text));
        XMLNode* root = c.passRoot ? new XMLNode() : nullptr;
        std::string error;
        try
        {
            XMLParser(&files).Parse(root, "big.xml");
        }
        catch (const OrvaneEngine::FileError& caught)
        {
            error = caught.GetText();
        }
        EXPECT_EQ(error, c.error);
        // Root is null exactly when the parse failed: a passed node survives success, and a
        // failure without a node passed leaves none.
        EXPECT_EQ(root == nullptr, !c.error.empty());
        delete root;
    }
}

TEST_F(XMLParserTest, MarkupAndTextBuildTheTree)
{
    const struct
    {
        std::string text;
        bool passRoot;
        std::string tree;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- resources -->\r\n"
         "<root b=\"1 > 0\" a='two words'>\r\n  <!-- inside -->\r\n</root>\r\n",
         false, "root[b=1 > 0;a=two words;]"},
        {"<!--x>", false, "!--x"},
        {"<!-- a / \"b\" -->", true, ""},
        {"<a x=\"1\" />\r\n<b/>", true, "(a[x=1;] b )"},
        {"<a x=\"1\"/><b/>", true, "(a[x=1;] b )"},
        {"<a>first<b/>second<c/>  \r\n  </a>", false, "a{second}(b c )"},
        {"<a>\r\n  <b>t</b>\r\n</a>", false, "a(b{t} )"},
        {"<a>  x y \r\n</a>", false, "a{  x y \r\n}"},
        {"<a/>text<b>in b</b>", true, "{text}(a b{in b} )"},
        {"<a><b>", false, "a(b )"},
        {"<a><b ></b  ></a>", false, "a(b )"},
        {"<a v=\"it's\" w='say \"hi\"'/>", false, "a[v=it's;w=say \"hi\";]"},
        // No entities and no comments but its own: every other character stands for itself.
        {"<a f=\"C:\\d\\x.mlf\" u='50%&amp;;#=//x' t=\"tab\there\">&lt;1 &amp; 2; #3 = 50% \\ //not\t</a>", false,
         "a[f=C:\\d\\x.mlf;u=50%&amp;;#=//x;t=tab\there;]{&lt;1 &amp; 2; #3 = 50% \\ //not\t}"},
        // Long values, and a quote in a name that pairs quotes differently
        // from the values.
        {"<a v=\"" + std::string(100, 'v') + "\" w='" + std::string(80, 'w') + " \"q\"' x=\"s\"/>", false,
         "a[v=" + std::string(100, 'v') + ";w=" + std::string(80, 'w') + " \"q\";x=s;]"},
        {"<a n'=\"" + std::string(70, 'y') + "\"' m=\"z\"/>", false, "a[n'=" + std::string(70, 'y') + ";'m=z;]"},
    };
    // An opener "<!--x>" with no closing "-->" becomes an element named "!--x". Text between
    // children leaves "second" as the value, and the trailing blanks do not replace it. "<a><b>"
    // left open at the end still parses without a node passed.
    for (const auto& c : cases)
    {
        const Outcome outcome = Parse(c.text, c.passRoot);
        EXPECT_EQ(outcome.error, "") << c.text;
        EXPECT_EQ(outcome.tree, c.tree) << c.text;
    }
}

TEST_F(XMLParserTest, EveryEncodingGivesTheSameTreeAndLines)
{
    // The non-ASCII values are built as UTF-8 and come back from GetText as the single bytes the
    // expected dump spells out, the same for all three encodings.
    ResourceElement list{"resources", {{"name", "caf\xC3\xA9"}}, "", {}};
    list.children.push_back({"model", {{"file", "a.mlf"}, {"name", "\xE2\x82\xAC"}}, "", {}});
    list.children.push_back({"shader", {}, "text", {}});
    const std::string text = ResourceListWriter::Format(list);
    const std::string lfOnly = "<a>\n<b/>\n</c>";
    for (const auto encoding :
         {ResourceListEncoding::Utf8, ResourceListEncoding::Utf16LittleEndian, ResourceListEncoding::Utf16BigEndian})
    {
        const Outcome outcome = Parse(text, false, encoding);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.tree, "resources[name=caf\xE9;](model[file=a.mlf;name=\x80;] shader{text} )");
        EXPECT_EQ(Parse("<a>\r\n<b/>\r\n</c>", false, encoding).error, "XML format error at line 3: code 2");
        EXPECT_EQ(Parse(lfOnly, false, encoding).error, "XML format error at line 3: code 2");
    }
}

TEST_F(XMLParserTest, AFileThatCannotBeOpenedLeavesTheRootToTheCaller)
{
    XMLNode* root = new XMLNode();
    XMLParser parser(&files);
    // Opening the file fails, so the parser throws but leaves the passed node for the caller to
    // delete.
    EXPECT_THROW(parser.Parse(root, "missing.xml"), OrvaneEngine::FileError);
    EXPECT_NE(root, nullptr);
    delete root;
}

TEST_F(XMLParserTest, SeedListsParseAlikeAndEveryErrorSeedFails)
{
    ASSERT_TRUE(corvellan::content::WriteXmlResourceListSeeds(folder.Join("seeds")));
    // File manager paths here use backslashes, while the folder on disk is walked with forward
    // slashes.
    const Outcome utf8 = ParseFile("seeds\\xml_resource_list\\list_utf8.xml", false);
    EXPECT_EQ(utf8.error, "");
    EXPECT_NE(utf8.tree.find("loop[counter=k;start=0;count=3;](model[name=tree_%k2%;"), std::string::npos);
    EXPECT_EQ(ParseFile("seeds\\xml_resource_list\\list_utf16le.xml", false).tree, utf8.tree);
    int errors = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Join("seeds/xml_resource_list")))
    {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 matches only a leading "error_".
        if (name.rfind("error_", 0) != 0)
            continue;
        ++errors;
        EXPECT_EQ(ParseFile("seeds\\xml_resource_list\\" + name, false).error.rfind("XML format error", 0), 0u) << name;
    }
    // The seed writer is expected to produce 15 error files, so a missing or renamed one shows up
    // here.
    EXPECT_EQ(errors, 15);
}

} // namespace
} // namespace GameTools
