// Umbrella header of the platform layers that stand in for the services the application expects.
#pragma once

#include "Platform/LogFactory.h"
#include "Platform/QtLogSink.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/HTTPHeaders.h"
#include "Platform/music/MusicAPIRoot.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicAuthorizationStatus.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicDataRequest.h"
#include "Platform/music/MusicDataResponse.h"
#include "Platform/music/MusicSubscription.h"
#include "Platform/music/MusicTokens.h"
#include "Platform/music/WebMusicAccount.h"
#include "Platform/music/WebMusicDataClient.h"
