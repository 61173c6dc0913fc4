// DR_Entity: registration for the object's lifetime, and its id in front of its blocks.
#include <jvcgi32/DR_Entity.h>

#include "FieldBlocks.h"

DR_Entity::DR_Entity()
    : m_id(DR_ObjReg::RegisterNewObject(this))
{
}

DR_Entity::DR_Entity(const DR_Entity&)
    : CObject()
    , m_id(DR_ObjReg::RegisterNewObject(this))
{
}

DR_Entity::DR_Entity(const DR_Entity*)
    : m_id(DR_ObjReg::RegisterNewObject(this))
{
}

DR_Entity::~DR_Entity()
{
    // Only the slot that still names this object: a slot another object took stays its own.
    if (DR_ObjReg::GetObjectPointer(m_id) == this)
        DR_ObjReg::KillRegistration(m_id);
}

DR_Entity& DR_Entity::operator=(DR_Entity& other)
{
    CopyContent(&other);
    return *this;
}

int DR_Entity::Save(DRIFF& riff, int flag)
{
    jvcgi32::BlockWriter out(riff);
    if (!out.U32("_ID_", static_cast<uint32_t>(m_id)).Ok())
        return 0;
    return SaveContent(riff, flag);
}

int DR_Entity::Open(DRIFF& riff)
{
    // Read into zero so that an absent or empty block reads as "no id stored".
    uint32_t stored = 0;
    jvcgi32::BlockReader in(riff);
    in.U32("_ID_", stored);
    DR_ObjReg::BeginOpen(this);
    const int loaded = LoadContent(riff);
    DR_ObjReg::EndOpen(this);
    m_id = DR_ObjReg::AdoptStoredID(this, m_id, stored, riff.m_hBIO);
    return in.Ok() && loaded ? 1 : 0;
}

void DR_Entity::SendNotification(unsigned long id, r_message* message)
{
    if (auto* target = static_cast<DR_Entity*>(DR_ObjReg::GetObjectPointer(id)))
        target->ProcessNotification(message);
}
