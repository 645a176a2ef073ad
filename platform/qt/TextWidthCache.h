#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace platform::qt {

// Widths of single lines of text in one font on one paint device, exactly as
// QFontMetrics::horizontalAdvance gives them, without laying the text out.
//
// The toolkit's width is the sum of the shaped glyph advances in 1/64 pixel,
// rounded once at the end. For text whose shaping is one glyph per character
// with at most pairwise adjustments (kerning), that sum is the first
// character's advance plus, for each further character, its advance with the
// kerning against the one before: both are measured once, through the toolkit,
// and kept here. Script runs are shaped apart, so pairs are kept per run script.
//
// Accepted: Latin, Greek and Cyrillic letters, digits, punctuation and symbols
// of the font's own repertoire, in texts up to kMaxCachedLength units.
// Everything else goes to the toolkit's layout: controls and tabs, combining
// marks, other scripts (complex shaping, right-to-left), characters the font
// lacks (fallback fonts), and any pair the font turns into other glyphs
// (ligatures, contextual forms).
class TextWidthCache {
  public:
    TextWidthCache(const QFont& font, const QPaintDevice* device);
    ~TextWidthCache();
    TextWidthCache(const TextWidthCache&) = delete;
    TextWidthCache& operator=(const TextWidthCache&) = delete;

    // Exactly QFontMetrics(font, device).horizontalAdvance(text).
    int HorizontalAdvance(std::u16string_view text);
    int HorizontalAdvance(QStringView text);
    // The width when this cache can give it, none when the toolkit must.
    std::optional<int> CachedAdvance(std::u16string_view text);

    const QFontMetrics& Metrics() const { return metrics_; }

    // Longer texts are laid out by the toolkit, which shapes long runs in pieces.
    static constexpr std::size_t kMaxCachedLength = 1024;

  private:
    // The script a run of text is shaped with.
    enum Script : uint8_t { kCommon, kLatin, kGreek, kCyrillic, kScriptCount };
    // Widths in 1/64 pixel; these two values mark entries that are not widths.
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kRefused = INT32_MIN + 1;

    int32_t Advance(char16_t unit);
    int32_t PairAdvance(Script script, char16_t first, char16_t second);
    // A pair not in the Latin-1 tables yet, measured and kept when it is new.
    int32_t MeasuredPairAdvance(Script script, char16_t first, char16_t second);
    int32_t MeasurePair(Script script, char16_t first, char16_t second);
    // Width of a text through the toolkit, in 1/64 pixel.
    int64_t Fixed(const QString& text) const;
    // True when the toolkit shapes the text to exactly the font's glyphs for its characters.
    bool ShapesOneToOne(const QString& text) const;
    void ClearIfFontsChanged();

    QFont font_;
    const QPaintDevice* device_;
    QFontMetrics metrics_;
    QFontMetricsF metricsF_;
    QRawFont raw_;
    bool usable_ = false;
    uint64_t fontGeneration_ = 0;
    std::array<char16_t, kScriptCount> prefix_{};  // a letter of each script, 0 for none
    std::vector<int32_t> advances_;
    // Pairs of Latin-1 units in a table per script, others in a map.
    std::array<std::unique_ptr<int32_t[]>, kScriptCount> latinPairs_;
    std::array<std::unordered_map<uint32_t, int32_t>, kScriptCount> otherPairs_;
};

}  // namespace platform::qt
