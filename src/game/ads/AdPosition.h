#pragma once
// Screen corners and edges a banner can be placed at.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
