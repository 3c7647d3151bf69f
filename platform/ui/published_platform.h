// The platform's own published classes, registered by the registry on its first use.
#pragma once

namespace plat {

// Runs the registration blocks of the platform's classes (controls, forms, fonts, pictures).
void PublishPlatformClasses();

// One per family, called by PublishPlatformClasses in this order (a base before its
// descendants is not needed, but keeps the listing readable).
void PublishGraphicsClasses();
void PublishControlClasses();

}  // namespace plat
