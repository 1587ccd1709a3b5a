// CLinkedPtr: a shared owning pointer whose copies are linked in a ring; the
// last copy to leave deletes the object. Not for use across threads.
#pragma once

#include <utility>

class CLinkedPtrBase {
 protected:
  CLinkedPtrBase() : m_Next(this), m_Prev(this) {}
  // Joins the ring of other, after it.
  void Join(const CLinkedPtrBase& other) {
    auto& o = const_cast<CLinkedPtrBase&>(other);
    m_Prev = &o;
    m_Next = o.m_Next;
    o.m_Next->m_Prev = this;
    o.m_Next = this;
  }
  // Leaves the ring; true when this was the last copy.
  bool Leave() {
    const bool last = m_Next == this;
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
    m_Next = m_Prev = this;
    return last;
  }

 private:
  CLinkedPtrBase* m_Next;
  CLinkedPtrBase* m_Prev;
};

template <class T>
class CLinkedPtr : public CLinkedPtrBase {
 public:
  CLinkedPtr() = default;
  explicit CLinkedPtr(T* object) : m_Object(object) {}
  CLinkedPtr(const CLinkedPtr& other) : m_Object(other.m_Object) {
    if (m_Object) Join(other);
  }
  CLinkedPtr& operator=(const CLinkedPtr& other) {
    if (this != &other && m_Object != other.m_Object) {
      Reset();
      m_Object = other.m_Object;
      if (m_Object) Join(other);
    }
    return *this;
  }
  ~CLinkedPtr() { Reset(); }

  // Leaves the ring (deleting the object when this was its last copy) and
  // holds object alone from then on.
  void Reset(T* object = nullptr) {
    if (object && object == m_Object) return;
    T* old = std::exchange(m_Object, object);
    if (Leave()) delete old;
  }

  T* Get() const { return m_Object; }
  T* operator->() const { return m_Object; }
  T& operator*() const { return *m_Object; }
  explicit operator bool() const { return m_Object != nullptr; }

 private:
  T* m_Object = nullptr;
};
