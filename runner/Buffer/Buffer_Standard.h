// The general buffer class: the IBuffer operations under their own class.
#pragma once
#include "Buffer/IBuffer.h"

class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
};
