// The three report levels: a note (1), an error (2) and a fatal message (3).
#pragma once
#include "vexmora_util/util_msg.h"

// Level 1: reported when there is a handler; never throws.
inline void vxm_UtilMsgReportNote(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilMsg& Msg)
{
  if (MsgHandler)
    MsgHandler->Report(1, Msg);
}

// Level 3: reported when there is a handler, then always thrown as a copy of Msg of type T
// (vxm_CUtilMsg or a type derived from it).
template <class T> [[noreturn]] void vxm_UtilMsgThrow(vxm_CUtilMsgHandler* MsgHandler, const T& Msg)
{
  if (MsgHandler)
    MsgHandler->Report(3, Msg);
  throw T(Msg);
}

// Level 2: reported when there is a handler and the caller goes on; without one, thrown as
// vxm_CUtilMsg without a report.
inline void vxm_UtilMsgReportError(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilMsg& Msg)
{
  if (MsgHandler)
    MsgHandler->Report(2, Msg);
  else
    vxm_UtilMsgThrow<vxm_CUtilMsg>(nullptr, Msg);
}
