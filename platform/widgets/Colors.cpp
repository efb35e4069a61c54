#include "platform/widgets/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <optional>

namespace {

struct SystemColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// Windows system colour indices (COLOR_SCROLLBAR = 0 ... COLOR_MENUBAR = 30)
// mapped to the nearest role of the current palette.
constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr std::array<std::optional<SystemColor>, 31> kSystemColors = {{
    SystemColor{A, QPalette::Button},           // 0 scroll bar
    SystemColor{A, QPalette::Window},           // 1 desktop
    SystemColor{A, QPalette::Highlight},        // 2 active caption
    SystemColor{A, QPalette::Mid},              // 3 inactive caption
    SystemColor{A, QPalette::Window},           // 4 menu
    SystemColor{A, QPalette::Base},             // 5 window
    SystemColor{A, QPalette::Shadow},           // 6 window frame
    SystemColor{A, QPalette::WindowText},       // 7 menu text
    SystemColor{A, QPalette::Text},             // 8 window text
    SystemColor{A, QPalette::HighlightedText},  // 9 caption text
    SystemColor{A, QPalette::Window},           // 10 active border
    SystemColor{A, QPalette::Window},           // 11 inactive border
    SystemColor{A, QPalette::Mid},              // 12 application workspace
    SystemColor{A, QPalette::Highlight},        // 13 highlight
    SystemColor{A, QPalette::HighlightedText},  // 14 highlight text
    SystemColor{A, QPalette::Button},           // 15 button face
    SystemColor{A, QPalette::Dark},             // 16 button shadow
    SystemColor{QPalette::Disabled, QPalette::Text},  // 17 grey text
    SystemColor{A, QPalette::ButtonText},       // 18 button text
    SystemColor{A, QPalette::WindowText},       // 19 inactive caption text
    SystemColor{A, QPalette::Light},            // 20 button highlight
    SystemColor{A, QPalette::Shadow},           // 21 3-D dark shadow
    SystemColor{A, QPalette::Midlight},         // 22 3-D light
    SystemColor{A, QPalette::ToolTipText},      // 23 info text
    SystemColor{A, QPalette::ToolTipBase},      // 24 info background
    std::nullopt,                               // 25 unused
    SystemColor{A, QPalette::Link},             // 26 hot light
    SystemColor{A, QPalette::Highlight},        // 27 gradient active caption
    SystemColor{A, QPalette::Mid},              // 28 gradient inactive caption
    SystemColor{A, QPalette::Highlight},        // 29 menu highlight
    SystemColor{A, QPalette::Window},           // 30 menu bar
}};

bool IsSystemColor(TColor color) { return (static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u; }

QColor FromRgbInteger(uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

QColor ToQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  const QPalette palette = QGuiApplication::palette();
  if (color == clDefault) return palette.color(QPalette::Base);
  if (IsSystemColor(color)) {
    const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
    // An unknown index reads as black, as the system answers for it.
    if (index >= kSystemColors.size() || !kSystemColors[index]) return QColor(Qt::black);
    return palette.color(kSystemColors[index]->group, kSystemColors[index]->role);
  }
  return FromRgbInteger(static_cast<uint32_t>(color));
}

TColor FromQColor(const QColor& color) {
  if (!color.isValid()) return clNone;
  const QColor rgb = color.toRgb();
  return static_cast<TColor>(static_cast<uint32_t>(rgb.red()) | (static_cast<uint32_t>(rgb.green()) << 8) |
                             (static_cast<uint32_t>(rgb.blue()) << 16));
}

TColor ColorToRGB(TColor color) { return IsSystemColor(color) ? FromQColor(ToQColor(color)) : color; }
