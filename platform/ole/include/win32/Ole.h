// The COM and automation surface of the platform layer in one include.
#pragma once

#include <win32/OleTypes.h>
#include <win32/Unknwn.h>
#include <win32/ObjBase.h>
#include <win32/OleAuto.h>
