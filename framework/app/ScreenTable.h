#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace GameFramework
{

// One row of an application object's table of screens, which lists them in
// Dispatch order: where the screen's code lives (null while the screen is not
// made, and for an object that reports none), how it is updated, which
// handler serves its code (none for an object that is only updated, or whose
// report its owner serves itself) and its place in the Update order. One
// table that the result collection, the dispatch and the update all walk
// keeps the three from disagreeing.
template <class Owner>
struct ScreenRow
{
    std::uint32_t* (*result)(const Owner& owner);
    void (*update)(Owner& owner);
    void (Owner::*handler)();
    std::size_t updatePlace;
};

template <class Member>
struct ScreenOwner;
template <class Owner, class Screen>
struct ScreenOwner<Screen Owner::*>
{
    using Type = Owner;
};

// The row of the screen held in the owner's member Screen, a smart pointer.
template <auto Screen, class Owner = typename ScreenOwner<decltype(Screen)>::Type>
ScreenRow<Owner> ScreenRowOf(std::type_identity_t<void (Owner::*)()> handler, std::size_t updatePlace)
{
    return {[](const Owner& owner) -> std::uint32_t* {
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
            handler, updatePlace};
}

// The table's rows in Update order.
template <class Owner>
std::vector<const ScreenRow<Owner>*> InUpdateOrder(std::span<const ScreenRow<Owner>> table)
{
    std::vector<const ScreenRow<Owner>*> rows;
    for (const ScreenRow<Owner>& row : table)
        rows.push_back(&row);
    std::sort(rows.begin(), rows.end(),
              [](const ScreenRow<Owner>* a, const ScreenRow<Owner>* b) { return a->updatePlace < b->updatePlace; });
    return rows;
}

} // namespace GameFramework
