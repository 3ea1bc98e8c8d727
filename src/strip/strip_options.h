// What a pass keeps of what it would otherwise take out, and whether it
// also takes out what follows a JPEG's picture. All off: the passes work
// as they always did.
#pragma once

namespace rizuvor {

struct StripOptions {
    // JPEG: an EXIF Orientation other than 1 comes back as a minimal EXIF
    // segment holding only it.
    bool keepOrientation = false;
    // JPEG: the APP2 "ICC_PROFILE" chunks stay; GIF: the "ICCRGBG1012"
    // application extension stays.
    bool keepIcc = false;
    // JPEG: the copy ends at the main picture's EOI.
    bool removeTrailer = false;
};

}  // namespace rizuvor
