// DR_Entity, the base of every stored form object, and DR_ObjReg, the process-wide registry
// that finds an object by its id. Ids are the references a page's queries keep to its fields.
#pragma once

#include <jvcgi32/Export.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Object.h>
#include <classlib/String.h>
#include <jvword32/Types.h>

// The host's notification record; nothing in the form library reads it.
struct r_message;

// The empty base of the records that tell an object which container it joins.
class JVCGI32_API DR_AttachParam {
public:
    DR_AttachParam() = default;
    DR_AttachParam(const DR_AttachParam&) = default;
    DR_AttachParam& operator=(const DR_AttachParam&) = default;
    virtual ~DR_AttachParam() = default;
};

class JVCGI32_API DR_Entity : public CObject {
public:
    // Every form of construction registers the object under an id of its own: a copy never
    // shares its source's id.
    DR_Entity();
    DR_Entity(const DR_Entity& other);
    explicit DR_Entity(const DR_Entity* other);
    ~DR_Entity() override;
    // Copies the content through CopyContent; the id stays.
    DR_Entity& operator=(DR_Entity& other);

    virtual void ProcessNotification(r_message* message) = 0;
    virtual int SaveContent(DRIFF& riff, int flag) = 0;
    virtual int LoadContent(DRIFF& riff) = 0;
    virtual void AttachRelations(UNDO_MODE, void**) { }
    virtual void DetachRelations(UNDO_MODE, void**) { }
    virtual void CopyContent(DR_Entity*) { }
    virtual void CopyExactContent(DR_Entity*) { }
    virtual void SwapContents(DR_Entity*) { }

    unsigned long GetObjectID() const { return m_id; }

    // "_ID_" then the object's own blocks; 0 when "_ID_" could not be written.
    int Save(DRIFF& riff, int flag);
    // Reads "_ID_" and the content, then takes the stored id back when no other object of the
    // process holds it (see DR_ObjReg::AdoptStoredID). 1 when "_ID_" and the content were read
    // whole.
    int Open(DRIFF& riff);

    static void SendNotification(unsigned long id, r_message* message);

private:
    unsigned long m_id;
};

// Static members only. Ids are 1-based; id n lives at index n - 1.
class JVCGI32_API DR_ObjReg {
public:
    // Ids above this are never taken from a document: a stored number must not size the table.
    static constexpr unsigned long kMaxStoredID = 1ul << 20;

    // The lowest free id, now naming `object`.
    static unsigned long RegisterNewObject(void* object);
    static void* GetObjectPointer(unsigned long id);
    static int KillRegistration(unsigned long id);
    // Moves `object` to `id` when that slot is free, already holds `object`, or holds an object
    // whose Open is still running (the wrapper around a field being read). A slot held by any
    // other object stays its own, and so do id 0 and ids above kMaxStoredID: the result is
    // then 0 and `object` keeps its registration.
    static int RestoreRegistration(void* object, unsigned long id);
    static int RegisterObjectSignature(unsigned long id, CString signature);
    static CString GetObjectSignature(unsigned long id);

    // What Open does with a stored id: RestoreRegistration, else the object keeps the id it
    // has (or gets a fresh one when a nested read took its slot). A stored id that the object
    // could not take goes into the load map of `document` as stored -> given. Returns the id
    // the object now has.
    static unsigned long AdoptStoredID(
        void* object, unsigned long current, unsigned long stored, BIO_HANDLE document);
    // The id that the object stored as `stored` in `document` has now: the load map's entry,
    // else `stored` itself.
    static unsigned long TranslateStoredID(BIO_HANDLE document, unsigned long stored);
    // Drops the load map of a document; the host calls it when it closes the file, before the
    // handle value can name another file.
    static void ForgetDocument(BIO_HANDLE document);

    // Open marks its object for the time of its read, so that nested reads may take its slot.
    static void BeginOpen(void* object);
    static void EndOpen(void* object);
};
