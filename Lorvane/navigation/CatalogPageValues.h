// The catalog service's answer values as the page model reads them: a resource's detail with
// its artist sections, a saved answer for a first paint, and a song's credits.
#pragma once

#include "LorvaneCore/catalog/ArtistCatalogSection.h"
#include "LorvaneCore/catalog/CatalogDetail.h"
#include "LorvaneCore/catalog/SavedAnswer.h"
#include "LorvaneCore/catalog/SongAttribution.h"
