/*
 * Draws the program's icons as vector glyphs picked by command name. CommandIcon gets a drawing
 * function from GlyphFor and wraps it in a GlyphEngine, which QIcon calls when it needs the icon
 * at some size. The engine maps a 16 x 16 grid onto the target rectangle, so the glyph code works
 * in grid units throughout. Helpers shared by several glyphs leave their pen and brush set in the
 * painter, and the engine restores the painter's state once the glyph is done.
 */
#include "app/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <iterator>

namespace app {

namespace {

// Glyphs are drawn on a 16 x 16 grid and scaled to the requested size.
constexpr qreal kGrid = 16.0;

using Glyph = std::function<void(QPainter&)>;

// Holds one glyph and draws it on demand. QIcon uses paint to draw into an existing painter and
// pixmap to get an image; pixmap goes through paint, so size, mode and scaling are handled in one
// place.
class GlyphEngine final : public QIconEngine {
  public:
    explicit GlyphEngine(Glyph glyph) : glyph_(std::move(glyph)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // A squeezed button asks for an icon of no size: there is nothing to draw.
        if (rect.isEmpty() || !painter->isActive()) {
            return;
        }
        // Glyphs change pen, brush, font and, for redo, the transform without undoing it, so the
        // caller's state is saved here and brought back after the drawing.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The translation comes before the scale so that the offset stays in the caller's units.
        // For a 32 x 32 rectangle at (10, 5) both factors are 2 and grid point (8, 8) lands at
        // (26, 21). Width and height scale separately, so a rectangle that is not square stretches
        // the glyph.
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / kGrid, rect.height() / kGrid);
        if (mode == QIcon::Disabled) {
            painter->setOpacity(0.35);
        }
        glyph_(*painter);
        painter->restore();
    }
    // The copy carries its own glyph and belongs to the caller, as QIconEngine requires.
    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty()) {
            return QPixmap();
        }
        QPixmap pixmap(size);
        // A new pixmap starts with undefined pixels, which would show around the glyph without
        // this fill.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

  private:
    Glyph glyph_;
};

const QColor kInk(0x3A, 0x3A, 0x3A);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x2A, 0x64, 0xB8);
const QColor kYellow(0xF2, 0xC2, 0x4B);

// The top right corner is cut off by 3 units, so width and height should be larger than that.
// Page(p, 3, 1.5, 10, 13) cuts from (10, 1.5) to (13, 4.5) and has its foot at 14.5.
void Page(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 3, y);
    path.lineTo(x + w, y + 3);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawPath(path);
}

// Lines stand 2 units apart: a count of 3 from y = 9 draws at 9, 11 and 13. A count of zero draws
// nothing but still sets the pen.
void Lines(QPainter& p, qreal x, qreal y, qreal w, int count) {
    p.setPen(QPen(kBlue, 0.8));
    for (int i = 0; i < count; ++i) {
        p.drawLine(QPointF(x, y + i * 2.0), QPointF(x + w, y + i * 2.0));
    }
}

void Disk(QPainter& p) {
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 2.5, 8, 5));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(QRectF(5, 10, 6, 4));
}

void Printer(QPainter& p) {
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 2, 7, 5));
    p.setBrush(QColor(0x9A, 0xA4, 0xB0));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

// The page is drawn last to cover the board's lower right. Its lines run from x = 8 to 13, inside
// the page's 6.5 to 14.5.
void Clipboard(QPainter& p) {
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(0xB8, 0x86, 0x4B));
    p.drawRoundedRect(QRectF(2, 2.5, 10, 12.5), 1, 1);
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(QRectF(4.5, 1.5, 5, 2.5));
    Page(p, 6.5, 6, 8, 9);
    Lines(p, 8, 9, 5, 3);
}

// Names match exactly, case included. A name without a glyph gives an empty function, which the
// caller has to test before use. Lambdas capture what they need by value, because they run long
// after the name is gone.
Glyph GlyphFor(const QString& name) {
    if (name == QLatin1String("new")) {
        return [](QPainter& p) {
            Page(p, 3, 1.5, 10, 13);
            p.setPen(Qt::NoPen);
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(11.5, 3.5), 2.5, 2.5);
        };
    }
    if (name == QLatin1String("open")) {
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 0.8));
            p.setBrush(kYellow.darker(115));
            p.drawRect(QRectF(1.5, 4, 12, 9.5));
            p.setBrush(kYellow);
            QPolygonF front;
            front << QPointF(3.5, 7) << QPointF(15, 7) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
            p.drawPolygon(front);
        };
    }
    if (name == QLatin1String("save")) {
        return Disk;
    }
    if (name == QLatin1String("saveAs")) {
        return [](QPainter& p) {
            Disk(p);
            p.setPen(QPen(kYellow.darker(140), 1.6));
            p.drawLine(QPointF(9, 14), QPointF(15, 8));
        };
    }
    if (name == QLatin1String("print") || name == QLatin1String("quickPrint")) {
        return Printer;
    }
    if (name == QLatin1String("printSetup")) {
        return [](QPainter& p) {
            Printer(p);
            p.setPen(QPen(kBlue, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        };
    }
    if (name == QLatin1String("preview")) {
        return [](QPainter& p) {
            Page(p, 2, 1.5, 10, 13);
            p.setPen(QPen(kInk, 1.4));
            p.setBrush(QColor(0xDD, 0xEE, 0xFF));
            p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
            p.drawLine(QPointF(11.4, 10.4), QPointF(14.5, 13.5));
        };
    }
    if (name == QLatin1String("close") || name == QLatin1String("exit")) {
        // Both names share the cross at the end; only the backdrop and the colour of the cross
        // differ, so the choice is made here once and captured.
        const bool exit = name == QLatin1String("exit");
        return [exit](QPainter& p) {
            if (exit) {
                p.setPen(QPen(kInk, 0.8));
                p.setBrush(QColor(0xD8, 0x4B, 0x3B));
                p.drawRoundedRect(QRectF(2, 2, 12, 12), 2, 2);
                p.setPen(QPen(kPaper, 1.8));
            } else {
                Page(p, 3, 1.5, 10, 13);
                p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.8));
            }
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        };
    }
    if (name == QLatin1String("paste")) {
        return Clipboard;
    }
    if (name == QLatin1String("cut")) {
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 1.0));
            p.drawLine(QPointF(5, 1.5), QPointF(10.5, 10));
            p.drawLine(QPointF(11, 1.5), QPointF(5.5, 10));
            p.setPen(QPen(kBlue, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
            p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
        };
    }
    if (name == QLatin1String("copy")) {
        return [](QPainter& p) {
            Page(p, 1.5, 1.5, 8, 10);
            Page(p, 6.5, 4.5, 8, 10);
            Lines(p, 8, 8, 5, 3);
        };
    }
    if (name == QLatin1String("selectAll")) {
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 0.8, Qt::DashLine));
            p.setBrush(QColor(0xC8, 0xDC, 0xF5));
            p.drawRect(QRectF(2, 2, 12, 12));
        };
    }
    if (name == QLatin1String("undo") || name == QLatin1String("redo")) {
        // A curved arrow turning back (undo) or, mirrored, onward (redo).
        const bool back = name == QLatin1String("undo");
        return [back](QPainter& p) {
            // Shifting by 16 and then flipping maps x to 16 - x, so the arrow's tip at x = 1 lands
            // at 15. The flip alone would put the whole drawing left of the grid.
            if (!back) {
                p.translate(kGrid, 0);
                p.scale(-1, 1);
            }
            QPainterPath curve;
            curve.moveTo(4, 6);
            curve.lineTo(10, 6);
            curve.cubicTo(15, 6, 15, 14, 10, 14);
            curve.lineTo(6, 14);
            p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(curve);
            // Drawn after the curve, the head hides the round cap where the curve starts at x = 4.
            QPainterPath head;
            head.moveTo(1, 6);
            head.lineTo(5.5, 2);
            head.lineTo(5.5, 10);
            head.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawPath(head);
        };
    }
    if (name == QLatin1String("windows")) {
        return [](QPainter& p) {
            for (int i = 0; i < 2; ++i) {
                // The second window lies 4 units right and down, over the first; its right edge at
                // 1.5 + 4 + 10 = 15.5 still fits the grid.
                const qreal o = i * 4.0;
                p.setPen(QPen(kInk, 0.8));
                p.setBrush(kPaper);
                p.drawRect(QRectF(1.5 + o, 1.5 + o, 10, 9));
                p.setBrush(kBlue);
                p.drawRect(QRectF(1.5 + o, 1.5 + o, 10, 2));
            }
        };
    }
    if (name == QLatin1String("help")) {
        return [](QPainter& p) {
            p.setPen(QPen(kBlue.darker(120), 0.8));
            p.setBrush(kBlue);
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            QFont font;
            // The size counts in grid units, since the painter scales text too: on a 32 pixel icon
            // the font comes out at 22 pixels.
            font.setPixelSize(11);
            font.setBold(true);
            p.setFont(font);
            p.setPen(kPaper);
            p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        };
    }
    if (name == QLatin1String("style")) {
        // A painter's palette: the looks.
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 0.8));
            p.setBrush(QColor(0xE8, 0xD8, 0xB8));
            p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(kPaper);
            p.drawEllipse(QPointF(10.5, 10), 1.6, 1.6);
            // Each paint goes to the place of the same index, and the loop counts the paints, so
            // there must be at least as many places.
            const QColor paints[] = {kBlue, kYellow, QColor(0xC8, 0x3C, 0x3C),
                                     QColor(0x3C, 0x9A, 0x46)};
            const QPointF places[] = {{4.5, 7}, {7, 4.8}, {10.5, 5.2}, {5.5, 10.5}};
            for (std::size_t i = 0; i < std::size(paints); ++i) {
                p.setBrush(paints[i]);
                p.drawEllipse(places[i], 1.5, 1.5);
            }
        };
    }
    if (name == QLatin1String("application")) {
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 0.6));
            p.setBrush(kPaper);
            p.drawRoundedRect(QRectF(1, 1, 14, 14), 1.5, 1.5);
            p.setBrush(kBlue);
            p.drawRect(QRectF(1, 1, 14, 3.5));
            p.setBrush(QColor(0xC8, 0xE6, 0xFA));
            p.drawRect(QRectF(1, 7.5, 14, 3));
            p.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.5));
            p.drawLine(QPointF(4.5, 4.5), QPointF(4.5, 15));
            p.drawLine(QPointF(1, 10.5), QPointF(15, 10.5));
            p.drawLine(QPointF(1, 13), QPointF(15, 13));
        };
    }
    return {};
}

}  // namespace

// The QIcon takes ownership of the engine. The glyph is tested first because calling an empty
// std::function throws.
QIcon CommandIcon(const QString& name) {
    Glyph glyph = GlyphFor(name);
    return glyph ? QIcon(new GlyphEngine(std::move(glyph))) : QIcon();
}

QIcon ApplicationIcon() {
    return CommandIcon(QStringLiteral("application"));
}

}  // namespace app
