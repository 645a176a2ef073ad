/*
 * Picks the eight column headings for a row by searching a fixed table of cases.
 * ContextHeadingsFor walks the table from the top and returns the headings of the first case whose
 * category is equal and whose type and variant matchers both accept. The table is built on the
 * first call and then shared read-only; a row that fits no case gets eight empty headings.
 */
#include "sheet/ContextHeadings.h"

#include <initializer_list>
#include <vector>

namespace sheet {

namespace {

// How a case matches a text: any text, one of a list, or none of a list.
struct Match {
    enum class Kind { Any, OneOf, NoneOf };
    Kind kind = Kind::Any;
    std::vector<std::u16string_view> texts;

    // Comparison is exact, so case and spacing count. With an empty list, OneOf accepts nothing
    // and NoneOf accepts everything.
    bool Accepts(std::u16string_view text) const {
        if (kind == Kind::Any) {
            return true;
        }
        bool listed = false;
        for (std::u16string_view candidate : texts) {
            listed = listed || candidate == text;
        }
        return kind == Kind::OneOf ? listed : !listed;
    }
};

Match Any() {
    return {};
}
// The vector copies the views out of the list, whose array lasts only for the call. The characters
// are not copied, so the texts must outlive the table, as string literals do.
Match OneOf(std::initializer_list<std::u16string_view> texts) {
    return {Match::Kind::OneOf, texts};
}
Match NoneOf(std::initializer_list<std::u16string_view> texts) {
    return {Match::Kind::NoneOf, texts};
}

struct HeadingCase {
    std::u16string_view category;
    Match type;
    Match variant;
    // A case that lists fewer than eight headings leaves the rest as empty views; more than eight
    // would not compile.
    ContextHeadingTexts headings;
};

// First matching case wins, so the specific cases of a category come before its "any other".
const std::vector<HeadingCase>& Cases() {
    // For Control and Repeat, the variant # stops at its own case and gives Type, Type, #, while a
    // variant with no case of its own falls through to Type, Type. Were that broader case moved
    // up, the two specific ones would never be reached.
    static const std::vector<HeadingCase> cases = {
        {u"Pin I/O",
         OneOf({u"Drive by Var", u"In to Var"}),
         Any(),
         {u"Pin Function", u"Pin #", u"Var"}},
        {u"Pin I/O", Any(), Any(), {u"Pin Function", u"Pin #"}},
        {u"Variables",
         Any(),
         Any(),
         {u"Var1 Name", u"Var1 Value", u"Var2 Name", u"Var2 Value", u"Var3 Name", u"Var3 Value",
          u"Var4 Name", u"Var4 Value"}},
        {u"Constants",
         Any(),
         Any(),
         {u"Const1 Name", u"Const1 Value", u"Const2 Name", u"Const2 Value", u"Const3 Name",
          u"Const3 Value", u"Const4 Name", u"Const4 Value"}},
        {u"Control", OneOf({u"Wait"}), Any(), {u"Type", u"Units", u"N"}},
        {u"Control", OneOf({u"Repeat"}), OneOf({u"#"}), {u"Type", u"Type", u"#"}},
        {u"Control",
         OneOf({u"Repeat"}),
         OneOf({u"Var from A to B"}),
         {u"Type", u"Type", u"Var", u"A", u"B"}},
        {u"Control", OneOf({u"Repeat"}), Any(), {u"Type", u"Type"}},
        {u"Control",
         OneOf({u"If"}),
         NoneOf({u"Always", u"Never", u""}),
         {u"Type", u"If Type", u"A", u"B"}},
        {u"Control", OneOf({u"If"}), Any(), {u"Type", u"If Type"}},
        {u"Control", OneOf({u"Call"}), Any(), {u"Type", u"Label"}},
        {u"Control", Any(), Any(), {u"Type"}},
        {u"Math",
         OneOf({u"1 Var Math"}),
         Any(),
         {u"Type", u"Equation", u"a", u"X", u"b", u"Max Limit", u"Min Limit"}},
        {u"Math",
         OneOf({u"2 Var Math"}),
         Any(),
         {u"Type", u"Equation", u"a", u"X", u"b", u"Y", u"Max Limit", u"Min Limit"}},
        {u"Math", Any(), Any(), {u"Type", u"Equation"}},
        {u"Objects",
         OneOf({u"Servo"}),
         OneOf({u"Init"}),
         {u"Type", u"Function", u"Servo1 Pin#", u"Servo2 Pin#", u"Servo3 Pin#", u"Servo4 Pin#"}},
        {u"Objects",
         OneOf({u"Servo"}),
         OneOf({u"Set"}),
         {u"Type", u"Function", u"Delay", u"Servo1 Set", u"Servo2 Set", u"Servo3 Set",
          u"Servo4 Set"}},
        {u"Objects",
         OneOf({u"Serial"}),
         OneOf({u"Init"}),
         {u"Type", u"Function", u"Baud", u"TX Pin#", u"RX Pin#"}},
        {u"Objects",
         OneOf({u"Serial"}),
         OneOf({u"Send"}),
         {u"Type", u"Function", u"TX1 Type", u"TX1 Var", u"TX2 Type", u"TX2 Var", u"TX3 Type",
          u"TX3 Var"}},
        {u"Objects",
         OneOf({u"Serial"}),
         OneOf({u"Receive"}),
         {u"Type", u"Function", u"RX1 Type", u"RX1 Var", u"RX2 Type", u"RX2 Var", u"RX3 Type",
          u"RX3 Var"}},
        {u"Objects", Any(), Any(), {u"Type", u"Function"}},
    };
    return cases;
}

}  // namespace

ContextHeadingTexts ContextHeadingsFor(std::u16string_view category, std::u16string_view type,
                                       std::u16string_view variant) {
    for (const HeadingCase& heading : Cases()) {
        if (heading.category == category && heading.type.Accepts(type) &&
            heading.variant.Accepts(variant)) {
            return heading.headings;
        }
    }
    // Each category in the table ends with a case that takes any type and variant, so only a
    // category absent from the table gets here.
    return {};
}

}  // namespace sheet
