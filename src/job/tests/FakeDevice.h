#pragma once

#include "devlink/DevLink.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A scripted device-mode library: folders of names in memory, results chosen
// by the test, every call recorded with its arguments. One fake is current at
// a time (the latest made; the one before it again once it goes); its table's
// functions reach it through a static pointer.
class FakeDevice
{
public:
    FakeDevice();
    ~FakeDevice();

    const DevApi &api() const;

    // --- the script ---
    std::map<std::string, std::vector<std::string>> folders;
    // DevFindFirst's result per folder; otherwise 0 for a folder with
    // entries and DEV_FIND_NO_FILE for one without.
    std::map<std::string, int32_t> findFirstResult;
    int32_t connectResult = 0;
    // Replaces connectResult: runs on the job's thread inside DevConnectMeta.
    std::function<int32_t(int32_t *stopFlag)> onConnect;
    // Results of the n-th DevDeleteFile (from 1); otherwise 0 when the name
    // was there (and is now gone) and 2 when it wasn't. A scripted nonzero
    // result leaves the file.
    std::map<int, int32_t> deleteResultAt;
    // False: a library whose deletes answer as above but never remove a file.
    bool deletesTakeEffect = true;
    // Results of the n-th DevFindClose (from 1); otherwise 0.
    std::map<int, int32_t> closeResultAt;
    // Runs on the caller's thread once a call (but DevConnectMeta) has taken
    // effect, with its record ("DevFindGetName(100,64)"): a test acts there,
    // in the middle of a job.
    std::function<void(const std::string &call)> afterCall;

    // --- what happened ---
    std::vector<std::string> calls() const; // "DevDeleteFile(7,SYS_a)" and the like
    std::vector<std::string> deleted() const; // names handed to DevDeleteFile, in order
    int count(const std::string &operation) const;
    ConnectRequest lastRequest{};
    int32_t *lastStopFlag = nullptr;
    int openSearches() const;

private:
    struct OpenSearch
    {
        std::vector<std::string> names;
        size_t at = 0;
    };
    static FakeDevice *s_current;
    FakeDevice *const m_previous;

    void record(std::string call);
    // Records `call`, runs `op` under the lock, then afterCall outside it.
    template <typename Op>
    static int32_t serve(std::string call, Op op);
    static int32_t connectMeta(int32_t handle, const ConnectRequest *request, int32_t *stop, void *report);
    static int32_t disconnect(int32_t handle);
    static int32_t findFirst(int32_t handle, const char *folder, const char *pattern, int32_t mode,
                             int32_t *findHandle, uint16_t *status);
    static int32_t findGetName(int32_t findHandle, char *name, int32_t size, int32_t *entryValue);
    static int32_t findNext(int32_t findHandle);
    static int32_t findClose(int32_t *findHandle);
    static int32_t deleteFile(int32_t handle, const char *name, uint16_t *status);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_deleted;
    std::map<int32_t, OpenSearch> m_searches;
    int32_t m_nextFindHandle = 100;
    int m_closes = 0;
};
