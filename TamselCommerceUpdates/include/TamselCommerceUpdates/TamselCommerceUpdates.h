// Umbrella header of TamselCommerceUpdates: the update checker, its rules and its feed.
#pragma once

#include "TamselCommerceUpdates/AppVersion.h"
#include "TamselCommerceUpdates/OfferedUpdate.h"
#include "TamselCommerceUpdates/SiteUpdateFeed.h"
#include "TamselCommerceUpdates/UpdateChecker.h"
#include "TamselCommerceUpdates/UpdateCheckerLaunch.h"
#include "TamselCommerceUpdates/UpdateFailure.h"
#include "TamselCommerceUpdates/UpdateFeed.h"
#include "TamselCommerceUpdates/UpdateManifest.h"
#include "TamselCommerceUpdates/UpdateOffer.h"
#include "TamselCommerceUpdates/UpdateSchedule.h"
#include "TamselCommerceUpdates/UpdateSite.h"
