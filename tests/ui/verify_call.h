#pragma once
// A helper that checks with QVERIFY or QCOMPARE returns only from itself when
// a check fails. VERIFY_CALL(helper(...)) stops the calling test function
// (or the step of a modal_driver) as well.
#include <QtTest>

#define VERIFY_CALL(call)                   \
  do {                                      \
    call;                                   \
    if (QTest::currentTestFailed()) return; \
  } while (false)
