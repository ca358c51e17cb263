#pragma once

#include "toolkit.h"

namespace ui {

// Form15: the version and a short profile of the author with a picture. It has no controls; its
// close box closes it.
class VersionWindow : public ScreenWindow {
    Q_OBJECT
public:
    VersionWindow();
};

// Where the author's picture is built into the program.
inline constexpr auto kAuthorPicture = ":/resources/author.jpg";

} // namespace ui
