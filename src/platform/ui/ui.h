#pragma once
// Everything game code needs of the UI in one include.
#include "platform/ui/appear.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_draw.h"
