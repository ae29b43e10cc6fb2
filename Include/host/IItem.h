#pragma once

class IItemView;

// An item object the item module made; the maker releases it.
class IItem
{
public:
    // The item's look, or null.
    virtual IItemView* GetView() = 0;
    // Give the item back to the item module; the pointer is dead afterwards.
    virtual void Release() = 0;
};

// How an item shows itself.
class IItemView
{
public:
    // Draw the item's icon into a drawing context the host gave a callback.
    virtual void Draw(void* pDrawCtx, int a, int b, int c, int d, int e, int f, int g) = 0;
    // The item's tip text, or null.
    virtual const char* GetTipText(int a, int b, int c) = 0;
};
