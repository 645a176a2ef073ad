// The width cache must give exactly what QFontMetrics::horizontalAdvance gives,
// for every text, in every font and on every device: from its own tables where
// it accepts the text, through the toolkit where it does not.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <random>
#include <string>
#include <vector>

#include "platform/qt/TextWidthCache.h"

namespace {

using platform::qt::TextWidthCache;

// What CachedAdvance must do with a text: return a value (ByCache), return nothing (ByToolkit), or
// whichever it likes (Either). The width itself is compared in all three cases.
enum class Served { ByCache, ByToolkit, Either };

struct TextCase {
    const char* name;
    QString text;
    Served served;
};

// The view points into the string's own buffer, so the string must outlive it. Its length counts
// UTF-16 units, not characters: an emoji outside the basic plane counts as two.
std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

const std::vector<TextCase>& Texts() {
    // Built once, on the first call, and shared by all passes. The two repeated texts bracket the
    // longest text the cache has to take: 11 units times 90 is 990 and must be served, 11 times
    // 1000 is 11000 and must be refused. The lone surrogate is put together from a QChar because a
    // literal cannot spell one.
    static const std::vector<TextCase> texts{
        {"empty", QString(), Served::ByCache},
        {"ascii", QStringLiteral("Hello, world"), Served::ByCache},
        {"grid text", QStringLiteral("r500123c12"), Served::ByCache},
        {"digits", QStringLiteral("0123456789"), Served::ByCache},
        {"number with punctuation", QStringLiteral("-1,234.50%"), Served::ByCache},
        {"kerning pairs", QStringLiteral("AVAWAYTo Ta Yo LT P. F, \"A' r."), Served::ByCache},
        {"kerning at the start", QStringLiteral("AV"), Served::ByCache},
        {"ligature candidates", QStringLiteral("office ffi fl ff"), Served::Either},
        {"spaces", QStringLiteral("  a  b  "), Served::ByCache},
        {"no-break space", QStringLiteral("10\u00A0kg"), Served::ByCache},
        {"accented latin", QStringLiteral("Ça déjà vu, Ærøskøbing, Łódź, ŠČŽ"), Served::ByCache},
        {"greek", QStringLiteral("Καλημέρα κόσμε"), Served::ByCache},
        {"cyrillic", QStringLiteral("Съешь же ещё этих мягких булок"), Served::ByCache},
        {"greek with digits", QStringLiteral("αβγ 12.5 ΑΥΤΟ"), Served::ByCache},
        {"digits then cyrillic", QStringLiteral("42 Да"), Served::ByCache},
        {"latin, greek and cyrillic mixed", QStringLiteral("AVΑΥАУ To Το То"), Served::ByCache},
        {"combining accent", QStringLiteral("e\u0301te\u0301"), Served::ByToolkit},
        {"cjk", QStringLiteral("漢字かなカナ"), Served::ByToolkit},
        {"arabic", QStringLiteral("مرحبا بالعالم"), Served::ByToolkit},
        {"hebrew", QStringLiteral("שלום עולם"), Served::ByToolkit},
        {"devanagari", QStringLiteral("नमस्ते दुनिया"), Served::ByToolkit},
        {"emoji", QStringLiteral("ok 😀👍🏽"), Served::ByToolkit},
        {"latin with arabic", QStringLiteral("abc مرحبا 123"), Served::ByToolkit},
        {"tab", QStringLiteral("a\tb"), Served::ByToolkit},
        {"line feed", QStringLiteral("a\nb"), Served::ByToolkit},
        {"string terminator cuts", QStringLiteral("ab\u009Ccd"), Served::ByToolkit},
        {"soft hyphen", QStringLiteral("Silben\u00ADtrennung"), Served::ByToolkit},
        {"lone surrogate", QString(QChar(0xD83D)) + QStringLiteral("x"), Served::ByToolkit},
        {"long", QStringLiteral("AVATAR To. ").repeated(90), Served::ByCache},
        {"very long", QStringLiteral("Wavy AV To ").repeated(1000), Served::ByToolkit},
    };
    return texts;
}

struct FontCase {
    const char* name;
    QFont font;
};

// The order matters: the random test takes entry 2, the 15 px serif, to prove that kerning is
// active. A new font can go at the end without disturbing that.
std::vector<FontCase> Fonts() {
    // Where this family is not installed Qt substitutes another. The comparison still holds, since
    // the cache and the metrics are both built from the same QFont.
    QFont sheet(QStringLiteral("MS Shell Dlg 2"));
    // Point sizes grow with the device's resolution while pixel sizes do not: 8 pt is about 10.7
    // px at 96 dpi and 16 px at 144 dpi. The list mixes both kinds.
    sheet.setPointSize(8);
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPointSize(8);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(15);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSize(10);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPixelSize(13);
    bold.setBold(true);
    bold.setItalic(true);
    QFont unkerned(QStringLiteral("DejaVu Serif"));
    unkerned.setPointSizeF(9.5);
    unkerned.setKerning(false);
    QFont spaced(QStringLiteral("DejaVu Sans"));
    spaced.setPixelSize(12);
    // Any spacing other than zero marks the font as one the cache refuses; see refusesFont in the
    // test below.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return {{"sheet 8 pt", sheet},
            {"sans 8 pt", sans},
            {"serif 15 px", serif},
            {"mono 10 pt", mono},
            {"bold italic", bold},
            {"no kerning 9.5 pt", unkerned},
            {"letter spacing (refused)", spaced}};
}

// Images at the screen's resolution and at one and a half times it.
struct DeviceCase {
    const char* name;
    // Dots per inch divided by 0.0254: 3780 * 0.0254 is about 96, 5669 * 0.0254 about 144.
    int dotsPerMeter;
    qreal pixelRatio;
};
constexpr DeviceCase kDevices[] = {{"96 dpi", 3780, 1.0}, {"144 dpi, ratio 2", 5669, 2.0}};

TEST(TextWidthCache, GivesTheToolkitsWidthForEveryText) {
    for (const DeviceCase& deviceCase : kDevices) {
        // Nothing is painted, so the size is arbitrary; the image only supplies resolution and
        // pixel ratio. Both must be set before the cache and the metrics are constructed, because
        // QFontMetrics takes them from the device at that moment.
        QImage device(4, 4, QImage::Format_RGB32);
        device.setDotsPerMeterX(deviceCase.dotsPerMeter);
        device.setDotsPerMeterY(deviceCase.dotsPerMeter);
        device.setDevicePixelRatio(deviceCase.pixelRatio);
        for (const FontCase& fontCase : Fonts()) {
            // One cache lives through both passes. Creating it inside the pass loop would leave
            // the second pass with nothing to reuse.
            TextWidthCache cache(fontCase.font, &device);
            const QFontMetrics metrics(fontCase.font, &device);
            const bool refusesFont = fontCase.font.letterSpacing() != 0;
            // Twice: the second pass reads what the first one measured.
            for (int pass = 0; pass < 2; ++pass) {
                for (const TextCase& c : Texts()) {
                    SCOPED_TRACE(std::string(deviceCase.name) + ", " + fontCase.name + ", " +
                                 c.name + ", pass " + std::to_string(pass));
                    const int expected = metrics.horizontalAdvance(c.text);
                    EXPECT_EQ(cache.HorizontalAdvance(Units(c.text)), expected);
                    EXPECT_EQ(cache.HorizontalAdvance(QStringView(c.text)), expected);
                    // An empty optional means the cache leaves this text to the toolkit. A value
                    // has to be right even for texts marked Either.
                    const std::optional<int> cached = cache.CachedAdvance(Units(c.text));
                    if (cached) {
                        EXPECT_EQ(*cached, expected);
                    }
                    // A refused font excuses the cache from every text but the empty one. With
                    // letter spacing, "ascii" may go to the toolkit, while "empty" must still be
                    // answered by the cache.
                    if (c.served == Served::ByCache && !(refusesFont && !c.text.isEmpty())) {
                        EXPECT_TRUE(cached.has_value()) << "left to the toolkit";
                    } else if (c.served == Served::ByToolkit) {
                        EXPECT_FALSE(cached.has_value()) << "taken by the cache";
                    }
                }
            }
        }
    }
}

// Random texts over the accepted characters, the kerning-prone ones most of
// all: any pair or run boundary the model gets wrong shows up as a difference.
TEST(TextWidthCache, MatchesTheToolkitOnRandomTexts) {
    // Look-alike letters from Latin, Greek and Cyrillic stand side by side so that random texts
    // often switch script in mid-word. Each character is a single UTF-16 unit, so picking by index
    // cannot split a pair.
    const QString alphabet =
        QStringLiteral("AVWYTLPFKRvwyaoe.,;:'\"-() 0123456789fil/\\@&%ÅÀéçñßΑΥΤΟαβγοАУТГоаД");
    // The fixed seed yields the same texts on every run, so a failure can be repeated. The
    // generator runs on from font to font, which gives each font its own texts.
    std::mt19937 random(1215);
    QImage device(4, 4, QImage::Format_RGB32);
    // The fonts do kern, or the pairs would go untested.
    const QFontMetricsF serif(Fonts()[2].font, &device);
    // Fractional metrics are used here because rounding to whole pixels could hide a small kern.
    ASSERT_LT(serif.horizontalAdvance(QStringLiteral("AV")),
              serif.horizontalAdvance(QStringLiteral("A")) +
                  serif.horizontalAdvance(QStringLiteral("V")));
    for (const FontCase& fontCase : Fonts()) {
        TextWidthCache cache(fontCase.font, &device);
        const QFontMetrics metrics(fontCase.font, &device);
        constexpr int kTexts = 400;
        constexpr int kLongest = 24;
        for (int i = 0; i < kTexts; ++i) {
            QString text;
            // The remainder is 0 to 23, so lengths run from 1 to 24 and no text is empty.
            const int length = 1 + static_cast<int>(random() % kLongest);
            for (int k = 0; k < length; ++k) {
                text += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
            }
            // Stops at the first difference and prints the font and the text that caused it.
            ASSERT_EQ(cache.HorizontalAdvance(Units(text)), metrics.horizontalAdvance(text))
                << fontCase.name << ": \"" << text.toStdString() << "\"";
        }
    }
}

}  // namespace
