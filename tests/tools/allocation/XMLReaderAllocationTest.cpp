// The heap the XML reader holds for documents of many small parts, per byte
// of the document, at the peak of the read (the decoded text and the tree
// together). Its own program, because it counts the heap through a replaced
// operator new.
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "tests/support/allocation/AllocationCount.h"
#include "tests/support/common/FileBytes.h"
#include "tests/support/common/TempFolder.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

#include <gtest/gtest.h>

#include <string>

namespace GameTools
{
namespace
{

struct Read
{
    double peakHeapPerByte = 0.0;
    std::size_t children = 0;
    std::string error;
};

class XMLReaderAllocationTest : public ::testing::Test
{
protected:
    Read ReadDocument(const std::string& text)
    {
        EXPECT_TRUE(corvellan::test::WriteFileBytes(folder.Join("list.xml"), text));
        XMLParser parser(&files);
        XMLNode* root = nullptr;
        Read read;
        const long before = corvellan::test::HeapBytes();
        corvellan::test::ResetPeakHeapBytes();
        try
        {
            parser.Parse(root, "list.xml");
            read.children = root->GetChildren().size();
        }
        catch (const OrvaneEngine::FileError& error)
        {
            read.error = error.GetText();
        }
        read.peakHeapPerByte =
            static_cast<double>(corvellan::test::PeakHeapBytes() - before) / static_cast<double>(text.size());
        delete root;
        return read;
    }

    static std::string Repeated(const std::string& part, std::size_t count)
    {
        std::string text = "<list>";
        for (std::size_t k = 0; k < count; ++k)
            text += part;
        return text + "</list>";
    }

    // One element with attributes a0="" a1="" ...
    static std::string Attributes(std::size_t count)
    {
        std::string text = "<a";
        for (std::size_t k = 0; k < count; ++k)
            text += " a" + std::to_string(k) + "=\"\"";
        return text + "/>";
    }

    corvellan::test::TempFolder folder;
    OrvaneEngine::MessageManager log{"test", false, false, "", ""};
    OrvaneEngine::FileManager files{&log, folder.Path(), ""};
};

// The smallest parts a document can be made of, where the tree's cost per
// part weighs most against the bytes: an element or an attribute costs a
// couple of hundred bytes, whatever the children or attributes beside it.
TEST_F(XMLReaderAllocationTest, TinyPartsHoldABoundedHeapPerByte)
{
    const struct
    {
        const char* shape;
        std::string text;
        std::size_t children;
        double mostPerByte;
    } cases[] = {
        {"empty elements", Repeated("<a/>", 100000), 100000, 60.0},
        {"one a line", Repeated("<a/>\r\n", 100000), 100000, 41.0},
        {"attributes", Attributes(100000), 0, 25.0},
    };
    for (const auto& c : cases)
    {
        const Read read = ReadDocument(c.text);
        EXPECT_EQ(read.error, "") << c.shape;
        EXPECT_EQ(read.children, c.children) << c.shape;
        EXPECT_LE(read.peakHeapPerByte, c.mostPerByte) << c.shape;
    }
}

// A hostile file of four million tiny elements, which as a whole tree would
// hold over 50 bytes a byte, is refused once the document has made its most
// nodes: the text and the tree so far hold under 10.
TEST_F(XMLReaderAllocationTest, SixteenMebibytesOfTinyElementsAreRefusedWithinTheNodeBound)
{
    const Read read = ReadDocument(Repeated("<a/>", 4u << 20));
    EXPECT_EQ(read.error, "XML format error at line 1: code 17: the document has too many elements and "
                          "attributes (the most is 524288)");
    EXPECT_LE(read.peakHeapPerByte, 10.0);
}

} // namespace
} // namespace GameTools
