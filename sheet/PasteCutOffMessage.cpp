/*
 * Builds one status sentence from two counts, naming just those above zero and fitting noun and
 * verb to singular or plural.
 */
#include "sheet/PasteCutOffMessage.h"

#include "platform/TextConversion.h"

namespace sheet {

namespace {

std::u16string Count(int32_t count, std::u16string_view one, std::u16string_view many) {
    return platform::ToDecimal(count) + u" " + std::u16string(count == 1 ? one : many);
}

}  // namespace

std::u16string PasteCutOffMessage(int32_t rowsLeftOut, int32_t columnsLeftOut) {
    std::u16string parts;
    if (rowsLeftOut > 0) {
        parts = Count(rowsLeftOut, u"row", u"rows");
    }
    if (columnsLeftOut > 0) {
        parts += (parts.empty() ? u"" : u" and ") + Count(columnsLeftOut, u"column", u"columns");
    }
    // Negative counts add nothing to the sum, so 1 row and -2 columns still give "was", while 1
    // and 1 make 2 and give "were".
    const bool one =
        (rowsLeftOut > 0 ? rowsLeftOut : 0) + (columnsLeftOut > 0 ? columnsLeftOut : 0) == 1;
    return u"No room: " + parts + u" of the pasted text did not fit on the sheet and " +
           (one ? u"was" : u"were") + u" left out.";
}

}  // namespace sheet
