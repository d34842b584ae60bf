/*
 * Gives the identifier strings their values, each from a macro the build may set beforehand.
 * Globals of other source files must not read them while being initialised, since the order
 * between files is not fixed.
 */
#include "app/Define.h"

#ifndef TEKKO_STORE_ID
#define TEKKO_STORE_ID "com.tekko.game"
#endif
#ifndef TEKKO_ADS_APP_ID
#define TEKKO_ADS_APP_ID "tekko-ads-app"
#endif
#ifndef TEKKO_AD_OVERALL
#define TEKKO_AD_OVERALL "tekko-ad-overall"
#endif
#ifndef TEKKO_AD_BANNER_BAND
#define TEKKO_AD_BANNER_BAND "tekko-ad-band"
#endif
#ifndef TEKKO_AD_BANNER_CENTER
#define TEKKO_AD_BANNER_CENTER ""
#endif

const std::string Define::MyURL = TEKKO_STORE_ID;
const std::string Define::APP_ID = TEKKO_ADS_APP_ID;
const std::string Define::AD_OVERALL = TEKKO_AD_OVERALL;
const std::string Define::AD_BANNER_BAND = TEKKO_AD_BANNER_BAND;
const std::string Define::AD_BANNER_CENTER = TEKKO_AD_BANNER_CENTER;
