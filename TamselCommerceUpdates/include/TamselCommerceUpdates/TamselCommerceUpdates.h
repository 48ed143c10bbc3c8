// Umbrella header of TamselCommerceUpdates.
#pragma once
