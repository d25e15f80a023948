#pragma once

#include "tools/XMLAttribute.h"
#include "tools/XMLValue.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GameTools
{

// One element of a parsed document. A node owns its attributes and its
// children; deleting it deletes the whole tree under it, however deep,
// without recursion.
class XMLNode
{
public:
    // A nameless node without parent.
    XMLNode();
    // Becomes the last child of parent when one is given.
    XMLNode(const std::string& name, XMLNode* parent);
    // Leaves its parent first, when it still has one.
    virtual ~XMLNode();
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    const std::string& GetName() const { return name; }
    XMLNode* GetParent() const { return parent; }

    // Names compare exactly.
    XMLAttribute* FindAttribute(const std::string& attributeName) const;
    XMLValue* GetAttributeValue(const std::string& attributeName) const;
    bool HasAttribute(const std::string& attributeName) const;
    // Replaces the value of an existing attribute, else appends one.
    void SetAttribute(const std::string& attributeName, std::u16string_view text);
    // In document order.
    const std::vector<std::unique_ptr<XMLAttribute>>& GetAttributes() const { return attributes; }

    // Moves child here from a former parent, as the last child.
    void AddChildNode(XMLNode* child);
    // Takes child out and deletes it, when this node is its parent.
    void RemoveChild(XMLNode* child);
    // In document order.
    const std::vector<XMLNode*>& GetChildren() const { return children; }
    // Made on the first call and kept up to date from then on; a tree is
    // read by one thread at a time.
    const std::multimap<std::string, XMLNode*>& GetChildrenByName() const;

    XMLValue& GetValue() { return value; }

private:
    // Most elements have a few attributes: those are found by a walk of the
    // vector, which costs no allocation per attribute. Past this many the
    // index by name is built, so that a hostile element with a million
    // attributes is still read in linear time.
    static constexpr std::size_t AttributesWithoutIndex = 8;

    // Unlinks child from the vector and the multimap; it keeps its parent link.
    void Unlink(XMLNode* child);

    std::string name;
    XMLValue value;
    std::vector<std::unique_ptr<XMLAttribute>> attributes;
    // Null while there are no more than AttributesWithoutIndex attributes.
    std::unique_ptr<std::map<std::string, XMLAttribute*>> attributesByName;
    std::vector<XMLNode*> children;
    // Null until asked for: a document of many small elements would
    // otherwise pay a map entry and a copy of its name for each, and readers
    // that walk the children in order never ask.
    mutable std::unique_ptr<std::multimap<std::string, XMLNode*>> childrenByName;
    XMLNode* parent = nullptr;
};

} // namespace GameTools
