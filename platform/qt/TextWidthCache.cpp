/*
 * Measures the width of short texts by adding up stored advances, so that the toolkit need not
 * shape each text again. A text is split into runs of one script; the first character of a run
 * counts with its own advance, each later one with its advance after the character before it.
 * Advances are measured on first use and kept in 1/64 pixel. Whatever cannot be added up this way
 * is refused, and HorizontalAdvance then asks the font metrics for the whole text. Each cached
 * measurement first checks whether the available fonts have changed.
 */
#include "platform/qt/TextWidthCache.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace platform::qt {

namespace {

// Classes of the UTF-16 units below kClassifiedLimit; units above it are refused.
enum class UnitClass : uint8_t { Refused, Common, Latin, Greek, Cyrillic };
constexpr char16_t kClassifiedLimit = 0x0500;
constexpr double kFixedPerPixel = 64.0;
constexpr int kFixedShift = 6;
constexpr int64_t kFixedHalf = 32;

// Refuses units that have no width of their own or may act on their neighbours: a tab is a
// control, a soft hyphen a format character, and U+0301 a combining mark. The category is tested
// before the script, since some of these would otherwise pass as Common.
UnitClass Classify(char16_t unit) {
    const QChar ch(unit);
    switch (ch.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return UnitClass::Refused;
        default:
            break;
    }
    switch (ch.script()) {
        case QChar::Script_Common:
            return UnitClass::Common;
        case QChar::Script_Latin:
            return UnitClass::Latin;
        case QChar::Script_Greek:
            return UnitClass::Greek;
        case QChar::Script_Cyrillic:
            return UnitClass::Cyrillic;
        default:
            return UnitClass::Refused;
    }
}

const std::array<UnitClass, kClassifiedLimit>& Classes() {
    // Built once, on the first call, and shared by all caches, so that classifying a unit is a
    // single array read.
    static const std::array<UnitClass, kClassifiedLimit> table = [] {
        std::array<UnitClass, kClassifiedLimit> classes{};
        for (char16_t unit = 0; unit < kClassifiedLimit; ++unit) {
            classes[unit] = Classify(unit);
        }
        return classes;
    }();
    return table;
}

// Counts changes of the available fonts, which change what a family resolves
// to: every cache measured before a change starts again.
uint64_t& FontGeneration() {
    static uint64_t generation = 0;
    // The connection is tried once, on the first call, so the application object must exist by
    // then for changes to be counted.
    static const bool watching = [] {
        if (qGuiApp != nullptr) {
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                             [] { ++generation; });
        }
        return true;
    }();
    (void)watching;
    return generation;
}

// Extra letter or word spacing and changed capitals alter the widths that pairs are built from, so
// such fonts are left to the toolkit. With percentage spacing both 0, the value of an untouched
// font, and 100 mean no extra space.
bool HasPlainSpacing(const QFont& font) {
    constexpr qreal kNoPercentageSpacing = 100;
    const bool letters =
        font.letterSpacingType() == QFont::PercentageSpacing
            ? font.letterSpacing() == 0 || font.letterSpacing() == kNoPercentageSpacing
            : font.letterSpacing() == 0;
    return letters && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase;
}

constexpr char16_t kLatinLimit = 256;
constexpr int kLatinShift = 8;
constexpr std::size_t kLatinPairCount = std::size_t{kLatinLimit} * kLatinLimit;

}  // namespace

TextWidthCache::TextWidthCache(const QFont& font, const QPaintDevice* device)
    : font_(font),
      metrics_(font, device),
      metricsF_(font, device),
      raw_(QRawFont::fromFont(font)),
      fontGeneration_(FontGeneration()),
      advances_(kClassifiedLimit, kUnknown) {
    (void)Classes();
    usable_ = raw_.isValid() && HasPlainSpacing(font);
    // A letter of each script goes before pairs without one, so that they are
    // shaped as part of a run of that script, as they are inside such a run.
    const std::array<char16_t, kScriptCount> letters{0, u'x', u'\u03BE', u'\u0436'};
    // Starts at 1 because the common script needs no letter. If the font lacks the letter, the
    // prefix is not set here and MeasurePair refuses pairs that need it.
    for (std::size_t script = 1; script < kScriptCount; ++script) {
        if (raw_.supportsCharacter(QChar(letters[script]))) {
            prefix_[script] = letters[script];
        }
    }
}

TextWidthCache::~TextWidthCache() = default;

int TextWidthCache::HorizontalAdvance(std::u16string_view text) {
    // The cached path works on the view directly; a QString is built only when the toolkit has to
    // measure.
    if (const std::optional<int> cached = CachedAdvance(text)) {
        return *cached;
    }
    return metrics_.horizontalAdvance(
        QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
}

int TextWidthCache::HorizontalAdvance(QStringView text) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    if (const std::optional<int> cached = CachedAdvance(units)) {
        return *cached;
    }
    return metrics_.horizontalAdvance(text.toString());
}

std::optional<int> TextWidthCache::CachedAdvance(std::u16string_view text) {
    if (text.empty()) {
        return 0;
    }
    if (!usable_ || text.size() > kMaxCachedLength) {
        return std::nullopt;
    }
    ClearIfFontsChanged();
    const auto& classes = Classes();
    const auto scriptOf = [](UnitClass c) {
        return static_cast<Script>(static_cast<uint8_t>(c) - 1);
    };
    // The limit is tested first because it is also the size of the table. It refuses surrogates as
    // well, so each unit that passes is a whole character.
    const auto refused = [&classes](char16_t unit) {
        return unit >= kClassifiedLimit || classes[unit] == UnitClass::Refused;
    };
    // Leading common characters join the run of the first letter.
    Script run = kCommon;
    for (const char16_t unit : text) {
        if (refused(unit)) {
            return std::nullopt;
        }
        if (classes[unit] != UnitClass::Common) {
            run = scriptOf(classes[unit]);
            break;
        }
    }
    // Without a letter the direction is the application's, and right to left
    // reorders the characters.
    if (run == kCommon && QGuiApplication::layoutDirection() == Qt::RightToLeft) {
        return std::nullopt;
    }
    // The units after the first letter are checked on the way.
    int64_t total = 0;
    char16_t previous = 0;
    bool runStart = true;
    for (const char16_t unit : text) {
        if (refused(unit)) {
            return std::nullopt;
        }
        const UnitClass c = classes[unit];
        if (c != UnitClass::Common && scriptOf(c) != run) {
            run = scriptOf(c);
            runStart = true;
        }
        const int32_t step = runStart ? Advance(unit) : PairAdvance(run, previous, unit);
        // One refused step gives up the whole text, since a partial sum is of no use.
        if (step == kRefused) {
            return std::nullopt;
        }
        total += step;
        previous = unit;
        runStart = false;
    }
    // The toolkit rounds the sum of its 1/64-pixel advances once, halves up.
    return static_cast<int>((total + kFixedHalf) >> kFixedShift);
}

// The unit must be below kClassifiedLimit, the size of advances_; CachedAdvance makes sure of it.
// A refusal is stored like an advance, so the costly shaping test runs once per unit.
int32_t TextWidthCache::Advance(char16_t unit) {
    int32_t& advance = advances_[unit];
    if (advance == kUnknown) {
        const QString single(QChar{unit});
        advance = raw_.supportsCharacter(QChar(unit)) && ShapesOneToOne(single)
                      ? static_cast<int32_t>(Fixed(single))
                      : kRefused;
    }
    return advance;
}

inline int32_t TextWidthCache::PairAdvance(Script script, char16_t first, char16_t second) {
    // Texts are mostly Latin-1 pairs already measured: that path stays inline.
    if (first < kLatinLimit && second < kLatinLimit) {
        if (const int32_t* table = latinPairs_[script].get()) {
            // The pair is the index, first character in the high byte: 0x41 then 0x56 is entry
            // 0x4156. An unknown entry falls through to be measured.
            const int32_t entry = table[(static_cast<std::size_t>(first) << kLatinShift) | second];
            if (entry != kUnknown) {
                return entry;
            }
        }
    }
    return MeasuredPairAdvance(script, first, second);
}

int32_t TextWidthCache::MeasuredPairAdvance(Script script, char16_t first, char16_t second) {
    if (first < kLatinLimit && second < kLatinLimit) {
        std::unique_ptr<int32_t[]>& table = latinPairs_[script];
        // A table has 65,536 entries, 256 KiB, so it is made only when its script first meets such
        // a pair.
        if (!table) {
            table = std::make_unique<int32_t[]>(kLatinPairCount);
            std::fill_n(table.get(), kLatinPairCount, kUnknown);
        }
        int32_t& entry = table[(static_cast<std::size_t>(first) << kLatinShift) | second];
        if (entry == kUnknown) {
            // The reference stays valid during the call because MeasurePair changes advances_ but
            // not the pair tables.
            entry = MeasurePair(script, first, second);
        }
        return entry;
    }
    // Pairs with a character from 256 up are too sparse for a table. Both units fit in the key
    // without overlap: 0x0436 then 0x0430 is 0x04360430.
    const uint32_t key = (static_cast<uint32_t>(first) << 16) | second;
    auto& pairs = otherPairs_[script];
    const auto found = pairs.find(key);
    if (found != pairs.end()) {
        return found->second;
    }
    const int32_t measured = MeasurePair(script, first, second);
    pairs.emplace(key, measured);
    return measured;
}

// The second character's advance with the kerning against the first: the
// width of the pair less that of the first character, in the run's script.
int32_t TextWidthCache::MeasurePair(Script script, char16_t first, char16_t second) {
    // Each character must be measurable alone before the pair is tried; this also spares shaping a
    // pair that cannot succeed.
    if (Advance(first) == kRefused || Advance(second) == kRefused) {
        return kRefused;
    }
    const auto& classes = Classes();
    const bool bothCommon =
        classes[first] == UnitClass::Common && classes[second] == UnitClass::Common;
    QString lead;
    // A pair with a letter in it shows its script by itself. Two common characters do not: a space
    // and a hyphen in a Latin run are measured as "x -" less "x ", and the x cancels out.
    if (script != kCommon && bothCommon) {
        if (prefix_[script] == 0) {
            return kRefused;
        }
        lead = QChar(prefix_[script]);
    }
    const QString withFirst = lead + QChar(first);
    const QString withBoth = withFirst + QChar(second);
    // Only the longer text is tested, as it contains the shorter one.
    if (!ShapesOneToOne(withBoth)) {
        return kRefused;
    }
    // If "A" takes 608 units and "AV" 1152, the V adds 544, or 8.5 pixels, with its kerning
    // included.
    return static_cast<int32_t>(Fixed(withBoth) - Fixed(withFirst));
}

int64_t TextWidthCache::Fixed(const QString& text) const {
    // Turns pixels into whole 1/64 units, so 7.25 pixels become 464 and later sums are exact
    // integers.
    return std::llround(metricsF_.horizontalAdvance(text) * kFixedPerPixel);
}

// Adding up advances holds only if each character keeps its own glyph. More than one run or
// another raw font means that a fallback font or a split took place, and glyphs that differ from
// the plain mapping mean a substitution, such as "fi" joined into one ligature.
bool TextWidthCache::ShapesOneToOne(const QString& text) const {
    QTextLayout layout(text, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().rawFont() != raw_) {
        return false;
    }
    return runs.front().glyphIndexes() == raw_.glyphIndexesForString(text);
}

void TextWidthCache::ClearIfFontsChanged() {
    const uint64_t generation = FontGeneration();
    if (generation == fontGeneration_) {
        return;
    }
    fontGeneration_ = generation;
    // Resolved again before anything is measured, because ShapesOneToOne compares the shaped font
    // with raw_ and would refuse every text if the family now led to another font.
    raw_ = QRawFont::fromFont(font_);
    usable_ = raw_.isValid() && HasPlainSpacing(font_);
    // Refusals are forgotten along with the advances, since a character the old font lacked may
    // exist in the new one.
    std::fill(advances_.begin(), advances_.end(), kUnknown);
    for (std::size_t script = 0; script < kScriptCount; ++script) {
        latinPairs_[script].reset();
        otherPairs_[script].clear();
    }
}

}  // namespace platform::qt
