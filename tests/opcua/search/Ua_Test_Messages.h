#pragma once

// Messages a server played from bytes answers with.
#include "Ua_Binary.h"
#include "Ua_Status.h"

namespace Ua_Test {

// A response body: its type, a header with `status` and no diagnostics, then `fields`.
inline Ua::Bytes Response_Body(uint32_t type, uint32_t status, const Ua::Bytes &fields)
{
    Ua::Writer writer;
    writer.Write_Node_Id(Ua::Node_Id::Numeric(type));
    writer.Write_Int64(0);
    writer.Write_UInt32(1);
    writer.Write_UInt32(status);
    writer.Write_Byte(0);   // no diagnostics
    writer.Write_Int32(-1); // no string table
    writer.Write_Extension_Object(Ua::Node_Id{}, {});
    writer.Write_Raw(fields);
    return writer.Take();
}

} // namespace Ua_Test
