/*
 * Wraps Steam's remote storage: file operations that answer at once, and shares and a workshop
 * publish that finish through call results. A publish runs in stages:
 * SteamCloud_PublishWorkshopFile stores its texts in s_publish and shares the file and the
 * preview, the last share answer starts Publish, and OnPublished ends it. One publish runs at a
 * time, since all its state lies in that one structure. Steam_RemoteStorage_Init has to come
 * first, because the object it makes receives the publish answer.
 */
#include "Steam/Steam_RemoteStorage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "IO/File_Folders.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Callback.h"
#include "Steam/Steam_LocalFile.h"

namespace {

class RemoteStorageCallbacks;

// The workshop publish under way, its files and texts, and the shares
// waiting for their answers.
struct PublishState {
    // While true a second publish is refused, which keeps the strings below from being overwritten
    // before Publish reads them.
    bool publishInProgress = false;
    // Stays set once either share fails; the other answer is still awaited before the publish is
    // given up.
    bool shareFailed = false;
    // Share answers still to come: 2 with a preview, 1 without. The answer that brings it to 0
    // decides what happens next.
    int32_t pendingShares = 0;
    std::string file;
    std::string preview;
    std::string title;
    std::string description;
    RemoteStorageCallbacks* callbacks = nullptr;
};

PublishState s_publish;

ISteamRemoteStorage* Storage()
{
    return Steam_Interfaces() ? Steam_Interfaces()->remoteStorage : nullptr;
}

class RemoteStorageCallbacks {
public:
    // Result 1 is Steam's success code. Both outcomes clear the flag, so a failed publish can be
    // tried again.
    void OnPublished(RemoteStoragePublishFileResult_t* data, bool ioFailure)
    {
        if (data->result != 1 || ioFailure)
            Console_Output()->Output("Error publishing to workshop - error code %d\n", data->result);
        else
            Console_Output()->Output("workshop publish success\n");
        s_publish.publishInProgress = false;
    }
    CCallResult<RemoteStorageCallbacks, RemoteStoragePublishFileResult_t> publish;
};

void Publish()
{
    ISteamRemoteStorage* storage = Storage();
    const PublishState& p = s_publish;
    const SteamApiCall call = storage ? storage->PublishWorkshopFile(p.file.c_str(), p.preview.c_str(), Steam_AppId(),
                                                                     p.title.c_str(), p.description.c_str(), 0, nullptr, 0)
                                      : 0;
    if (p.callbacks) p.callbacks->publish.Set(call, p.callbacks, &RemoteStorageCallbacks::OnPublished);
    // A publish that never went out ends here.
    if (!call) s_publish.publishInProgress = false;
}

// One share request waiting for its answer. RequestShare allocates it and Answer deletes it, so it
// must live on the heap and have no other owner.
class CFileShareResultHandler final : public CSteamPending {
public:
    explicit CFileShareResultHandler(bool forPublish) : m_forPublish(forPublish) {}
    void Answer(RemoteStorageFileShareResult_t* data, bool ioFailure)
    {
        if (m_forPublish)
            Workshop_OnFileShared(data, ioFailure);
        else
            OnShared(data, ioFailure);
        // Has to stay the last statement, since no member may be touched after it.
        delete this;
    }
    static void OnShared(RemoteStorageFileShareResult_t* data, bool ioFailure)
    {
        if (ioFailure)
            Console_Output()->Output("File share failed : IO Failure\n");
        else if (data->result != 1)
            Console_Output()->Output("File share failed with error: %d\n", data->result);
        else
            Console_Output()->Output("File share success\n");
    }
    // Counts down the shares of one publish. With a preview, the first answer takes 2 to 1 and
    // returns; the second reaches 0 and either publishes or, if a share failed, frees the slot.
    static void Workshop_OnFileShared(RemoteStorageFileShareResult_t* data, bool ioFailure)
    {
        if (!ioFailure && data->result != 1) {
            Console_Output()->Output("File share failed with error: %d\n", data->result);
            s_publish.shareFailed = true;
        } else if (ioFailure) {
            Console_Output()->Output("File share failed: IO Failure\n");
            s_publish.shareFailed = true;
        } else {
            Console_Output()->Output("File share success\n");
        }
        // Failed shares are counted down as well; otherwise the counter would not reach 0 and the
        // publish would stay in progress.
        if (--s_publish.pendingShares > 0) return;
        if (s_publish.shareFailed)
            s_publish.publishInProgress = false;
        else
            Publish();
    }
    CCallResult<CFileShareResultHandler, RemoteStorageFileShareResult_t> call;

private:
    bool m_forPublish;
};

// True when the share request went out.
bool RequestShare(const char* name, bool forPublish)
{
    ISteamRemoteStorage* storage = Storage();
    if (!storage) return false;
    auto* h = new CFileShareResultHandler(forPublish);
    h->call.Set(storage->FileShare(name), h, &CFileShareResultHandler::Answer);
    // An inactive call brings no answer, so Answer would not run to delete the handler; it is
    // deleted here instead.
    if (h->call.IsActive()) return true;
    delete h;
    return false;
}

} // namespace

void Steam_RemoteStorage_Init()
{
    delete s_publish.callbacks;
    s_publish.callbacks = new RemoteStorageCallbacks;
    // Shutdown leaves this flag alone, so without the reset a publish cut short would block later
    // ones.
    s_publish.publishInProgress = false;
}

void Steam_RemoteStorage_Shutdown()
{
    delete s_publish.callbacks;
    s_publish.callbacks = nullptr;
    s_publish.file.clear();
    s_publish.preview.clear();
    s_publish.title.clear();
    s_publish.description.clear();
}

int SteamCloud_WriteData(const char* name, const void* data, int32_t size)
{
    ISteamRemoteStorage* storage = Storage();
    if (!storage || !name || !data || size < 0) return 0;
    storage->FileForget(name);
    if (storage->FileWrite(name, data, size) != 1) return 0;
    // With all bits set, -1 stands for every platform. The result is not checked: the 1 returned
    // speaks for the write alone.
    storage->SetSyncPlatforms(name, -1);
    return 1;
}

int SteamCloud_WriteFile(const char* cloudName, const char* localName)
{
    const std::string path = Steam_FindLocalFile(localName);
    if (path.empty()) {
        Console_Output()->Output("Failed to find local file %s\n", localName ? localName : "");
        return 0;
    }
    FILE* f = File_OpenUtf8(path, "rb");
    if (!f) {
        Console_Output()->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return 0;
    }
    std::vector<char> bytes;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (length > 0 && length <= INT32_MAX && std::fseek(f, 0, SEEK_SET) == 0) {
        bytes.resize(size_t(length));
        // Shrinks the buffer to the bytes really read, so a short read adds no zero padding to the
        // cloud file.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    std::fclose(f);
    // The data pointer of an empty vector may be null, which SteamCloud_WriteData refuses.
    // Pointing at a real byte with size 0 lets an empty file through.
    const char empty = 0;
    return SteamCloud_WriteData(cloudName, bytes.empty() ? &empty : bytes.data(), int32_t(bytes.size()));
}

std::string SteamCloud_Read(const char* name)
{
    ISteamRemoteStorage* storage = Storage();
    if (!storage || !name) return {};
    if (storage->FileExists(name) != 1) {
        Console_Output()->Output("File read failed: file does not exist\n");
        return {};
    }
    const int32_t size = storage->GetFileSize(name);
    if (size <= 0) return {};
    // The extra zero byte ends the text: a file of 5 bytes gets a buffer of 6, so building the
    // string cannot run past it.
    std::vector<char> bytes(size_t(size) + 1, 0);
    // A short read gives an empty string, not a partial text.
    if (storage->FileRead(name, bytes.data(), size) != size) return {};
    return std::string(bytes.data());
}

int SteamCloud_Share(const char* name)
{
    ISteamRemoteStorage* storage = Storage();
    if (!storage || !name) return 0;
    if (!Steam_LoggedOn()) {
        Console_Output()->Output("File share failed: must be logged on\n");
        return 0;
    }
    if (storage->FileExists(name) == 0) {
        Console_Output()->Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return 0;
    }
    Console_Output()->Output("Uploading %s to cloud...\n", name);
    // 1 means that the request went out; its outcome is printed later by OnShared and not returned
    // to the caller.
    return RequestShare(name, false) ? 1 : 0;
}

// All checks come before s_publish is changed, so a refused call leaves a running publish as it
// was.
int SteamCloud_PublishWorkshopFile(const char* file, const char* preview, const char* title,
                                   const char* description)
{
    ISteamRemoteStorage* storage = Storage();
    if (!storage) return 0;
    if (s_publish.publishInProgress) {
        Console_Output()->Output("Workshop publish already in progress...\n");
        return 0;
    }
    file = file ? file : "";
    preview = preview ? preview : "";
    if (storage->FileExists(file) != 1) {
        Console_Output()->Output("Write file \"%s\" to remote storage first\n", file);
        return 0;
    }
    // An empty preview is allowed and skips this check and the second share.
    if (*preview && storage->FileExists(preview) != 1) {
        Console_Output()->Output("Write file \"%s\" to remote storage first\n", preview);
        return 0;
    }
    if (!Steam_LoggedOn()) {
        Console_Output()->Output("Workshop publish error - user must be logged on\n");
        return 0;
    }
    Console_Output()->Output("workshop publish - uploading to cloud...\n");
    s_publish.publishInProgress = true;
    s_publish.shareFailed = false;
    s_publish.file = file;
    s_publish.preview = preview;
    s_publish.title = title ? title : "";
    s_publish.description = description ? description : "";
    s_publish.pendingShares = 0;
    // Both shares are counted before either can answer.
    const bool withPreview = *preview != 0;
    s_publish.pendingShares = withPreview ? 2 : 1;
    // A request that did not go out brings no answer, so its count is taken back here. If the file
    // fails and the preview goes out, 2 becomes 1; the preview's answer then reaches 0, finds
    // shareFailed set and ends the publish.
    if (!RequestShare(file, true)) s_publish.pendingShares--, s_publish.shareFailed = true;
    if (withPreview && !RequestShare(preview, true)) s_publish.pendingShares--, s_publish.shareFailed = true;
    // With no share under way, no answer will come to clear the flag.
    if (s_publish.pendingShares == 0) s_publish.publishInProgress = false;
    // The 1 says that the checks passed, not that the shares or the publish succeeded.
    return 1;
}

int SteamCloud_WriteText(const char* name, const char* text, int32_t size)
{
    const int32_t length = text ? int32_t(std::strlen(text)) : 0;
    // Clamping keeps the write inside the text: for "abc", a size of 10 writes 3 bytes and a size
    // of -1 writes none. Null text becomes "" because SteamCloud_WriteData refuses a null pointer.
    return SteamCloud_WriteData(name, text ? text : "", std::clamp(size, 0, length));
}

bool SteamCloud_EnabledForApp()
{
    ISteamRemoteStorage* s = Storage();
    return s && s->IsCloudEnabledForApp();
}

bool SteamCloud_EnabledForAccount()
{
    ISteamRemoteStorage* s = Storage();
    return s && s->IsCloudEnabledForAccount();
}

int32_t SteamCloud_QuotaTotal()
{
    int32_t total = 0, available = 0;
    // Both numbers start at 0, which is what the caller gets without the interface.
    if (ISteamRemoteStorage* s = Storage()) s->GetQuota(&total, &available);
    return total;
}

int32_t SteamCloud_QuotaFree()
{
    int32_t total = 0, available = 0;
    if (ISteamRemoteStorage* s = Storage()) s->GetQuota(&total, &available);
    return available;
}

bool SteamCloud_Delete(const char* name)
{
    ISteamRemoteStorage* s = Storage();
    return s && name && s->FileDelete(name) == 1;
}

bool SteamCloud_Exists(const char* name)
{
    ISteamRemoteStorage* s = Storage();
    return s && name && s->FileExists(name) == 1;
}

int32_t SteamCloud_Size(const char* name)
{
    ISteamRemoteStorage* s = Storage();
    return s && name ? s->GetFileSize(name) : 0;
}

bool SteamCloud_Persisted(const char* name)
{
    ISteamRemoteStorage* s = Storage();
    return s && name && s->FilePersisted(name);
}
