#include "tools/XMLNode.h"

#include <algorithm>
#include <new>

namespace GameTools
{

XMLNode::XMLNode() = default;

XMLNode::XMLNode(const std::string& nodeName, XMLNode* parentNode) : name(nodeName)
{
    if (parentNode)
        parentNode->AddChildNode(this);
}

XMLNode::~XMLNode()
{
    if (parent)
        parent->Unlink(this);
    // A hostile document can nest a million levels: the tree is taken apart
    // level by level here, and each node is deleted once it has no children
    // left, so no destructor ever recurses. Nodes go in document order, the
    // order they were made in: the allocator merges such frees more cheaply.
    std::vector<XMLNode*> pending(children.rbegin(), children.rend());
    children.clear();
    childrenByName.reset();
    while (!pending.empty())
    {
        XMLNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
        node->children.clear();
        node->childrenByName.reset();
        node->parent = nullptr;
        delete node;
    }
}

XMLAttribute* XMLNode::FindAttribute(const std::string& attributeName) const
{
    if (!attributesByName)
    {
        for (const auto& attribute : attributes)
        {
            if (attribute->name == attributeName)
                return attribute.get();
        }
        return nullptr;
    }
    const auto found = attributesByName->find(attributeName);
    return found == attributesByName->end() ? nullptr : found->second;
}

XMLValue* XMLNode::GetAttributeValue(const std::string& attributeName) const
{
    XMLAttribute* attribute = FindAttribute(attributeName);
    return attribute ? &attribute->value : nullptr;
}

bool XMLNode::HasAttribute(const std::string& attributeName) const
{
    return FindAttribute(attributeName) != nullptr;
}

void XMLNode::SetAttribute(const std::string& attributeName, std::u16string_view text)
{
    if (XMLAttribute* existing = FindAttribute(attributeName))
    {
        existing->value.SetText(text);
        return;
    }
    auto attribute = std::make_unique<XMLAttribute>();
    attribute->name = attributeName;
    attribute->value.SetText(text);
    XMLAttribute* added = attribute.get();
    // Elements mostly carry a few attributes: one small block holds them
    // instead of a growth step for each.
    if (attributes.empty())
        attributes.reserve(4);
    attributes.push_back(std::move(attribute));
    // An index left half built would hide attributes from the walk.
    try
    {
        if (attributesByName)
        {
            attributesByName->emplace(attributeName, added);
        }
        else if (attributes.size() > AttributesWithoutIndex)
        {
            auto index = std::make_unique<std::map<std::string, XMLAttribute*>>();
            for (const auto& listed : attributes)
                index->emplace(listed->name, listed.get());
            attributesByName = std::move(index);
        }
    }
    catch (...)
    {
        attributes.pop_back();
        throw;
    }
}

void XMLNode::AddChildNode(XMLNode* child)
{
    if (!child || child == this)
        return;
    // A node cannot move below itself: that would make a ring nobody owns.
    if (!child->children.empty())
    {
        for (const XMLNode* above = parent; above; above = above->parent)
        {
            if (above == child)
                return;
        }
    }
    // The child joins before it leaves its former parent, so that a failure
    // to make room leaves it where it was. Back under the same parent, its
    // earlier entry is the one taken out.
    children.push_back(child);
    if (child->parent)
        child->parent->Unlink(child);
    child->parent = this;
    if (!childrenByName)
        return;
    // Siblings often share one name: the hint makes each such addition cheap,
    // and a wrong hint places the child where emplace would, after its equals.
    try
    {
        childrenByName->emplace_hint(childrenByName->end(), child->name, child);
    }
    catch (const std::bad_alloc&)
    {
        // The index is only a faster way to the children: one without this
        // child would answer wrongly, and without one the next question
        // makes it whole again.
        childrenByName.reset();
    }
}

const std::multimap<std::string, XMLNode*>& XMLNode::GetChildrenByName() const
{
    if (!childrenByName)
    {
        auto index = std::make_unique<std::multimap<std::string, XMLNode*>>();
        for (XMLNode* child : children)
            index->emplace_hint(index->end(), child->name, child);
        childrenByName = std::move(index);
    }
    return *childrenByName;
}

void XMLNode::RemoveChild(XMLNode* child)
{
    if (!child || child->parent != this)
        return;
    Unlink(child);
    child->parent = nullptr;
    delete child;
}

void XMLNode::Unlink(XMLNode* child)
{
    const auto inVector = std::find(children.begin(), children.end(), child);
    if (inVector != children.end())
        children.erase(inVector);
    if (!childrenByName)
        return;
    const auto [first, last] = childrenByName->equal_range(child->name);
    for (auto entry = first; entry != last; ++entry)
    {
        if (entry->second == child)
        {
            childrenByName->erase(entry);
            break;
        }
    }
}

} // namespace GameTools
