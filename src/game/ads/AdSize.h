#pragma once
// Banner sizes as the ad manager knows them: the standard banner and the
// medium rectangle. Any other size is ignored by the banner operations.
enum class AdSize { Banner, MediumRectangle };
