#pragma once

// For the tests on real Qt only: reads a PDF back with poppler's pdftotext.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>
#include <algorithm>
#include <vector>

namespace pdftest {

// A word as pdftotext places it, in points from the page's top left.
struct PdfWord {
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double Height() const { return bottom - top; }
};

struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<PdfWord> words;

    bool Has(const QString& text) const {
        for (const PdfWord& word : words) {
            if (word.text == text) {
                return true;
            }
        }
        return false;
    }
    const PdfWord* Find(const QString& text) const {
        for (const PdfWord& word : words) {
            if (word.text == text) {
                return &word;
            }
        }
        return nullptr;
    }
    // The first word of that text standing in the same column as `other`
    // (their spans across the page overlap), wherever the reader's order
    // puts the columns.
    const PdfWord* FindInColumnOf(const QString& text, const PdfWord& other) const {
        for (const PdfWord& word : words) {
            if (word.text == text && word.left < other.right && other.left < word.right) {
                return &word;
            }
        }
        return nullptr;
    }
    // The numbers in the page's leftmost column (the line numbers), top to
    // bottom.
    std::vector<int> LineNumbers(double columnWidth) const {
        double left = width;
        for (const PdfWord& word : words) {
            left = std::min(left, word.left);
        }
        std::vector<std::pair<double, int>> found;
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        for (const PdfWord& word : words) {
            if (word.left < left + columnWidth && digits.match(word.text).hasMatch()) {
                found.emplace_back(word.top, word.text.toInt());
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<int> numbers;
        for (const auto& [top, number] : found) {
            numbers.push_back(number);
        }
        return numbers;
    }
};

inline bool HavePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Every page with its words; empty when the file cannot be read.
inline std::vector<PdfPage> ReadPdfWords(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000)) {
        return {};
    }
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression page(
        QString::fromLatin1(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    static const QRegularExpression word(QString::fromLatin1(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (const QString& line : html.split(u'\n')) {
        if (const QRegularExpressionMatch match = page.match(line); match.hasMatch()) {
            pages.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), {}});
        } else if (const QRegularExpressionMatch found = word.match(line);
                   found.hasMatch() && !pages.empty()) {
            pages.back().words.push_back(
                {QTextDocumentFragment::fromHtml(found.captured(5)).toPlainText(),
                 found.captured(1).toDouble(), found.captured(2).toDouble(),
                 found.captured(3).toDouble(), found.captured(4).toDouble()});
        }
    }
    return pages;
}

}  // namespace pdftest
