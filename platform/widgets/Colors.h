#pragma once
// Colours are kept as the class library's colour integers (0x00BBGGRR, or
// 0xFF00000n for system colours) in settings and files.
#include <QColor>
#include <cstdint>

using TColor = int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                 clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                 clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                 clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                 clMoneyGreen = 0xC0DCC0, clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F),
                 clWindow = static_cast<TColor>(0xFF000005),
                 clWindowText = static_cast<TColor>(0xFF000008),
                 clHighlight = static_cast<TColor>(0xFF00000D),
                 clHighlightText = static_cast<TColor>(0xFF00000E);

QColor ToQColor(TColor color);        // system colours through the current palette
TColor FromQColor(const QColor& color);
TColor ColorToRGB(TColor color);     // system colours resolved to 0x00BBGGRR
