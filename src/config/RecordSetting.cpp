/*
 * Hands out the process's single RecordSetting, built on first call.
 */
#include "config/RecordSetting.h"

RecordSetting &theRecordSetting()
{
    static RecordSetting setting;
    return setting;
}
