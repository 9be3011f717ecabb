// Attachments of a skeleton record: showing one by name from the skins or
// from those made at run time out of sprite frames.
#include <cstring>

#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "Debug/Console.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Sprite/CSprite.h"

namespace {

// Looks attachments up by name, puts them into slots, and turns sprite frames into new region
// attachments. CreateAttachmentFromSprite works out texture coordinates and hands them to
// CreateRegionAttachment, which appends to the kit's created list. SetAttachment and
// FindAttachment reach that list through FindCreated once the skins are skipped or have no match.
// The kit owns what was created and slots are handed plain pointers into it; when a name was
// created twice, the older entry is found.
const SkAttachment* FindCreated(const SkeletonKitState& k, const char* name)
{
    for (const auto& a : k.created)
        if (a->name == name) return a.get();
    return nullptr;
}

} // namespace

// An empty string, not null, stands for a missing skeleton, a null or unknown slot and an empty
// slot alike. Otherwise the text is the attachment's own name, not a copy.
const char* CSkeletonInstance::GetAttachmentName(const char* slot) const
{
    if (!HasSkeleton() || !slot) return "";
    const SkSlot* s = m_kit->skeleton->FindSlot(slot);
    return s && s->attachment ? s->attachment->name.c_str() : "";
}

// The current skin wins over the other skins, and those over created attachments. A name found
// nowhere leaves the slot showing what it showed before.
void CSkeletonInstance::SetAttachment(const char* slot, const char* attachment, bool createdOnly)
{
    if (!HasSkeleton() || !slot) return;
    SkSkeleton& s = *m_kit->skeleton;
    const int index = s.FindSlotIndex(slot);
    if (index < 0 || size_t(index) >= s.slots.size()) return;
    SkSlot& target = *s.slots[size_t(index)];
    if (!attachment) return target.SetAttachment(nullptr);
    const SkAttachment* found = nullptr;
    if (!createdOnly) {
        if (s.skin) found = s.skin->GetAttachment(index, attachment);
        // The current skin was already asked, so it is passed over; the loop stops at the first
        // skin with a match.
        for (size_t i = 0; !found && i < m_kit->data->skins.size(); ++i)
            if (m_kit->data->skins[i].get() != s.skin) found = m_kit->data->skins[i]->GetAttachment(index, attachment);
    }
    if (!found) found = FindCreated(*m_kit, attachment);
    if (found) target.SetAttachment(found);
}

// Answers with the caller's own pointer, so the result lives only as long as the argument. An
// unknown slot rules out the skins but not the created attachments, which belong to no slot.
const char* CSkeletonInstance::FindAttachment(const char* slot, const char* attachment) const
{
    if (!HasSkeleton() || !slot || !attachment) return nullptr;
    const int index = m_kit->data->FindSlotIndex(slot);
    if (index >= 0)
        for (const auto& skin : m_kit->data->skins)
            if (skin->GetAttachment(index, attachment)) return attachment;
    return FindCreated(*m_kit, attachment) ? attachment : nullptr;
}

bool CSkeletonInstance::CreateAttachmentFromSprite(const char* name, const CSprite* sprite, int32_t subimage,
                                                   float xOrigin, float yOrigin, float xscale, float yscale,
                                                   float angle)
{
    if (!HasSkeleton() || !sprite || !name) return false;
    if (!sprite->m_frameEntries || sprite->m_frameEntryCount <= 0) {
        Console_Debug()->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                               sprite->m_name ? sprite->m_name : "");
        return false;
    }
    // Wraps the subimage into range. With 4 frames, 5 gives 1, and -1 leaves a remainder of -1
    // that becomes 3.
    int32_t k = subimage % sprite->m_frameEntryCount;
    if (k < 0) k += sprite->m_frameEntryCount;
    const TexturePageItem* item = sprite->m_frameEntries[k];
    const TextureEntry* tex = item ? TextureList_GetEntry(item->Get(TexturePageItem::TextureId)) : nullptr;
    if (!item || !tex || tex->width <= 0 || tex->height <= 0) {
        Console_Debug()->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                               sprite->m_name ? sprite->m_name : "");
        return false;
    }
    const float px = item->Get(TexturePageItem::X), py = item->Get(TexturePageItem::Y);
    const int32_t w = item->Get(TexturePageItem::Width), h = item->Get(TexturePageItem::Height);
    // Page pixels become texture fractions: an item at X 64, 32 wide, on a texture 256 wide spans
    // u 0.25 to 0.375.
    const float iw = 1.0f / float(tex->width), ih = 1.0f / float(tex->height);
    CreateRegionAttachment(name, sprite->m_name ? sprite->m_name : "", item->Get(TexturePageItem::TextureId), w, h,
                           px * iw, py * ih, (px + float(w)) * iw, (py + float(h)) * ih,
                           xOrigin - float(item->Get(TexturePageItem::XOffset)),
                           yOrigin - float(item->Get(TexturePageItem::YOffset)), xscale, yscale, angle);
    return true;
}

void CSkeletonInstance::CreateRegionAttachment(const char* name, const char* pageName, int32_t textureId,
                                               int32_t width, int32_t height, float u0, float v0, float u1, float v1,
                                               float x, float y, float xscale, float yscale, float angle)
{
    if (!HasSkeleton() || !name) return;
    const TextureEntry* tex = TextureList_GetEntry(textureId);
    // Each created attachment gets an atlas of its own, with one page and one region, because the
    // attachment is built by looking its region up by name there.
    auto atlas = std::make_unique<SkAtlas>();
    SkAtlasPage* page = atlas->AddPage(pageName ? pageName : "", tex ? tex->width : 0, tex ? tex->height : 0,
                                       textureId);
    SkAtlasRegion r;
    r.name = name;
    r.page = page;
    r.width = r.originalWidth = width;
    r.height = r.originalHeight = height;
    r.u = u0;
    r.v = v0;
    r.u2 = u1;
    r.v2 = v1;
    atlas->AddRegion(r);
    std::unique_ptr<SkAttachment> a = SkAtlas_NewRegionAttachment(*atlas, name, name);
    if (!a) return;
    a->width = float(width);
    a->height = float(height);
    a->x = x;
    a->y = y;
    a->scaleX = xscale;
    a->scaleY = yscale;
    a->rotation = angle;
    // Runs after size, position, scale and rotation are written, since it works from the
    // attachment's fields; a later change to them needs it again.
    SkRegion_UpdateOffset(*a);
    // The two lists grow together, so one index names an attachment and its atlas. The atlas must
    // be kept as long as the attachment, whose region and page are still read when a record is
    // copied.
    m_kit->created.push_back(std::move(a));
    m_kit->createdAtlases.push_back(std::move(atlas));
}
