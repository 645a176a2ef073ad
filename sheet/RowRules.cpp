/*
 * Holds the fixed tables that link a category to its colour and types, and a category together
 * with a type to its variants. The tables are built on first use and not changed afterwards, so
 * the pointers and spans handed out stay valid until the program's statics are destroyed. Lookups
 * walk a table from the top and compare the exact text, so case and spaces count, and a text
 * without an entry gives null.
 */
#include "sheet/RowRules.h"

#include <array>
#include <string>

namespace sheet {

namespace {

struct TypeRule {
    std::u16string_view category;
    std::u16string_view type;
    std::vector<std::u16string_view> variants;
};

const std::vector<CategoryRule>& Categories() {
    // A local static is built on the first call, so a static initialiser elsewhere that asks early
    // still finds the table filled.
    static const std::vector<CategoryRule> rules = {
        {u"Constants", 0x00C0F8FF, {}, false},
        {u"Variables", 0x00BFDFFF, {}, true},
        {u"Math", 0x00FDF3A7, {u"1 Var Math", u"2 Var Math"}, false},
        {u"Pin I/O",
         0x00FFDFBF,
         {u"Drive High", u"Drive Low", u"Float", u"Drive by Var", u"In to Var"},
         false},
        {u"Objects", 0x00BFBFFF, {u"Servo", u"Serial"}, false},
        {u"Control",
         0x00FFF8BF,
         {u"Wait", u"If", u"End If", u"Repeat", u"End Repeat", u"Call", u"Return"},
         false},
    };
    return rules;
}

const std::vector<TypeRule>& Types() {
    static const std::vector<TypeRule> rules = {
        {u"Control", u"Wait", {u"N Clocks", u"N milliseconds", u"N microseconds"}},
        {u"Control", u"Repeat", {u"forever", u"#", u"Var from A to B"}},
        {u"Control", u"If", {u"A=B", u"A>B", u"A<B", u"A<>B", u"Always", u"Never"}},
        {u"Math", u"1 Var Math", {u"X=a+b", u"X=aX+b", u"X=aX/b"}},
        {u"Math", u"2 Var Math", {u"X=aY+b", u"X=aY/b", u"X=aX+bY", u"X=aX/bY"}},
        {u"Objects", u"Servo", {u"Init", u"Set"}},
        {u"Objects", u"Serial", {u"Init", u"Send", u"Receive"}},
    };
    return rules;
}

// Has to name the same categories as Types(): one missing here makes CategoryHasTypeRules answer
// false although FindTypeVariants finds its variants.
constexpr std::array<std::u16string_view, 3> kCategoriesWithTypeRules = {u"Control", u"Math",
                                                                         u"Objects"};

}  // namespace

std::span<const CategoryRule> CategoryRules() {
    return Categories();
}

const CategoryRule* FindCategoryRule(std::u16string_view text) {
    for (const CategoryRule& rule : Categories()) {
        if (rule.name == text) {
            return &rule;
        }
    }
    return nullptr;
}

std::vector<std::u16string> CategoryNames() {
    std::vector<std::u16string> names;
    for (const CategoryRule& rule : Categories()) {
        names.emplace_back(rule.name);
    }
    return names;
}

const std::vector<std::u16string_view>* FindTypeVariants(std::u16string_view category,
                                                         std::u16string_view type) {
    for (const TypeRule& rule : Types()) {
        if (rule.category == category && rule.type == type) {
            return &rule.variants;
        }
    }
    return nullptr;
}

bool CategoryHasTypeRules(std::u16string_view category) {
    for (std::u16string_view name : kCategoriesWithTypeRules) {
        if (name == category) {
            return true;
        }
    }
    return false;
}

std::vector<std::u16string> ToStrings(const std::vector<std::u16string_view>& views) {
    // The braces pick the vector's range constructor, which copies each view into a string that
    // owns its text.
    return {views.begin(), views.end()};
}

}  // namespace sheet
