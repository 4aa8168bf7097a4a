// Test tools for the arrays: a check of a container exception's key, text and infos with a table of
// bad indices, and a check that a statement aborts with a message.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "support/test_dies.h"
#include "vexmora_util/util_msg.h"

// Key, text and the whole list of infos of Msg.
inline void vxm_TestExpectMsg(const vxm_CUtilMsg& Msg, const char* Key, const char* Text,
                              std::initializer_list<const char*> Infos)
{
  EXPECT_STREQ(Msg.Key.GetChars(), Key);
  EXPECT_STREQ(Msg.Text.GetChars(), Text);
  ASSERT_EQ(Msg.GetInfoCnt(), static_cast<int>(Infos.size()));
  int i = 0;
  for (const char* info : Infos) {
    EXPECT_STREQ(Msg.GetInfo(i).GetChars(), info) << "info " << i;
    ++i;
  }
}

// Fn must throw TExc with Key, Text and Infos; the same throw is caught as vxm_CUtilMsg as well.
template <class TExc>
void vxm_TestExpectThrow(const std::function<void()>& Fn, const char* Key, const char* Text,
                         std::initializer_list<const char*> Infos)
{
  bool caught = false;
  try {
    Fn();
  } catch (const TExc& e) {
    caught = true;
    vxm_TestExpectMsg(e, Key, Text, Infos);
  }
  EXPECT_TRUE(caught) << "nothing thrown";
  EXPECT_THROW(Fn(), vxm_CUtilMsg);
}

// Indices outside an array of Cnt elements (built as 0, 1, 2, ...), with the decimal texts that the
// out-of-range exceptions carry for the count and the index.
struct vxm_TestIdxCase {
  int Cnt;
  int Idx;
  const char* CntText;
  const char* IdxText;
};
inline const vxm_TestIdxCase vxm_TestIdxCases[] = {
    {0, 0, "0", "0"},   {0, -1, "0", "-1"}, {3, -1, "3", "-1"},
    {3, 3, "3", "3"},   {3, 2147483647, "3", "2147483647"}, {5, -2147483647 - 1, "5", "-2147483648"},
};

