/*
 * Defines the two static hooks, empty until something installs them.
 */
#include "menus/cross_promo_icons.h"

namespace rescue {

std::function<void(std::string_view screen)> CrossPromoIcons::show;
std::function<void()> CrossPromoIcons::hide;

}  // namespace rescue
