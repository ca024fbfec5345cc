#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "ui/mark/ProductMark.h"

// The program's artwork, drawn in code so every picture shares one palette
// and stays sharp at the sizes the windows were laid out for.
namespace fw::ui::skin {

namespace colour {
inline const QColor titleTop{0x22, 0x3a, 0x5e};
inline const QColor titleBottom{0x16, 0x26, 0x40};
inline const QColor body{0xe8, 0xed, 0xf3};
inline const QColor panel{0xfb, 0xfc, 0xfe};
inline const QColor panelBorder{0xc3, 0xce, 0xda};
inline const QColor text{0x1f, 0x2f, 0x44};
inline const QColor mutedText{0x6b, 0x7a, 0x8c};
inline const QColor accent{0x1f, 0x7a, 0xe0};
inline const QColor warm{0xf2, 0x8a, 0x1e};
inline const QColor footer{0xd9, 0xe1, 0xea};
} // namespace colour

// What a button face shows besides its frame.
enum class Glyph { None, Play, Pause, Stop, Prev, Next, Capture, Folder, Effects, Plus, Minus };

// Frame style of a button strip: a raised button on a panel, a button on a
// title bar (flat until hovered), the window close cross, or the warm action
// button.
enum class Tone { Panel, Footer, Title, Close, Action };

// Four faces side by side (normal, hover, pressed, disabled) of `face` size;
// `caption` and `glyph` are drawn into each face. `titleOffset` is the face's
// top inside its title bar, so a title-bar button matches the bar behind it.
QImage buttonStrip(QSize face, const QString& caption, Glyph glyph = Glyph::None,
                   Tone tone = Tone::Panel, int titleOffset = 1);

// The close cross of the dialogs' title bars: 224 x 22.
QImage closeStrip();

// The message box faces: 300 x 261, 75 x 29 faces in four columns (normal,
// hover, pressed, disabled), one row per caption; "Ok" at 58, "Cancel" at 87,
// "Yes all" at 174, "No" at 203.
QImage faceSheet();

QImage mainFace();          // 805 x 546
QImage messageBackground(); // 380 x 218
QImage aboutBackground();   // 417 x 255
QImage splashPicture();     // 400 x 220
// The output window: 476 x 640, title bar, the frames panel above and the
// output panel below.
QImage runFace();
// The output window's Generate button: four 84 x 84 faces.
QImage generateStrip();

// Icon of the effect with this number (0 "None" .. 11 "Blue"), 40 x 40.
QImage effectIcon(int tag);

// The effects chooser: its background (214 x 544, title bar included) and the
// four-face strip of one effect's button (faces of 192 x 40 with the effect's
// icon and name).
QImage effectsBackground();
QImage effectButtonStrip(int tag, const QString& name);

// Title bar of a borderless window, with the product mark and `title`.
void paintTitleBar(QPainter& painter, const QRect& bar, const QString& title);

// The style sheet giving standard controls (spin edits, combo boxes, edits,
// gauge, track bar, check and radio boxes) the same look.
QString styleSheet();

} // namespace fw::ui::skin
