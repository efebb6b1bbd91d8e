#pragma once

namespace Content {

// Registers "ui-gallery": every interface widget on one portrait screen over a lit 3D object,
// for screenshots and for trying the widgets by hand.
void RegisterUiGalleryScene();

}  // namespace Content
