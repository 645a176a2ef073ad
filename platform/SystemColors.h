#pragma once

namespace platform {

// Indices of the system colours the grid reads.
enum class SystemColor {
    Window = 5,
    WindowText = 8,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    InfoText = 23,
    InfoBackground = 24,
    // Ours, past the classic indices: the frame drawn inside a selected cell
    // where the highlight fill alone would not stand out from its neighbours.
    // The highlight colour itself means no frame.
    HighlightFrame = 100,
};

}  // namespace platform
