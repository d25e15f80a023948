#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace GameFramework
{

// One row of an application object's table of screens, which lists them in
// Dispatch order: where the screen's code lives (null while the screen is not
// made, and for an object that reports none), how it is updated, which
// handler serves its code (none for an object that is only updated, or whose
// report its owner serves itself) and its place in the Update order. One
// table that the result collection, the dispatch and the update all walk
// keeps the three from disagreeing. The screen's class and whether it is
// made let a check walk the same table, so that a screen it holds to a rule
// is named by its class and none is left out by hand.
template <class Owner>
struct ScreenRow
{
    std::uint32_t* (*result)(const Owner& owner);
    void (*update)(Owner& owner);
    void (Owner::*handler)();
    std::size_t updatePlace;
    const std::type_info& (*screenClass)();
    bool (*made)(const Owner& owner);
};

template <class Member>
struct ScreenOwner;
template <class Owner, class Screen>
struct ScreenOwner<Screen Owner::*>
{
    using Type = Owner;
    using Held = Screen;
};

// The row of the screen held in the owner's member Screen, a smart pointer.
template <auto Screen, class Owner = typename ScreenOwner<decltype(Screen)>::Type>
ScreenRow<Owner> ScreenRowOf(std::type_identity_t<void (Owner::*)()> handler, std::size_t updatePlace)
{
    return {
        [](const Owner& owner) -> std::uint32_t* {
            const auto& screen = owner.*Screen;
            if constexpr (requires { screen->result; })
                return screen ? &screen->result : nullptr;
            else
                return nullptr;
        },
        [](Owner& owner) {
            if (const auto& screen = owner.*Screen; screen)
                screen->Update();
        },
        handler,
        updatePlace,
        []() -> const std::type_info& { return typeid(typename ScreenOwner<decltype(Screen)>::Held::element_type); },
        [](const Owner& owner) { return static_cast<bool>(owner.*Screen); }};
}

// An application object's screens, one row each in Dispatch order, each
// with its place in the Update order.
template <class Owner>
class ScreenTable
{
public:
    ScreenTable(std::initializer_list<ScreenRow<Owner>> dispatchOrder) : rows(dispatchOrder)
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            updateOrder.push_back(i);
        std::stable_sort(updateOrder.begin(), updateOrder.end(),
                         [this](std::size_t a, std::size_t b) { return rows[a].updatePlace < rows[b].updatePlace; });
    }

    // In Dispatch order.
    const std::vector<ScreenRow<Owner>>& Rows() const { return rows; }

    // Adds the codes of the screens that exist, in Dispatch order.
    void AddResults(const Owner& owner, std::vector<std::uint32_t*>& results) const
    {
        for (const ScreenRow<Owner>& row : rows)
        {
            if (std::uint32_t* result = row.result(owner))
                results.push_back(result);
        }
    }

    // Updates every object that exists, in Update order.
    void Update(Owner& owner) const
    {
        for (const std::size_t i : updateOrder)
            rows[i].update(owner);
    }

private:
    std::vector<ScreenRow<Owner>> rows;
    std::vector<std::size_t> updateOrder;
};

} // namespace GameFramework
